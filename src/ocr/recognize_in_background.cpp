#include "ocr/recognize_in_background.h"

#include "core/eexception.h"
#include "ocr/word_list.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <mutex>

namespace {

// Collects what the worker reports and hands it to the real sink on the waiting thread.
class RelaySink : public RecognitionSink {
public:
    RelaySink(QObject* context, RecognitionSink& target) : context_(context), target_(target) {}
    void SetPlainText(const QString& text) override { plainText = text; }
    void SetWordListing(const QString& listing) override { wordListing = listing; }
    void Progress(int percent) override {
        QMetaObject::invokeMethod(
            context_, [this, percent] { target_.Progress(percent); }, Qt::QueuedConnection);
    }
    QString plainText;
    QString wordListing;

private:
    QObject* context_;
    RecognitionSink& target_;
};

} // namespace

int RecognizePageInBackground(OcrEngine& engine, const QString& imageFile, Words& words,
                              int& workingResolution, bool fastMode, RecognitionSink& sink, double* slant) {
    QObject context;
    RelaySink relay(&context, sink);
    Words found;
    int resolution = workingResolution;
    double pageSlant = 0;
    std::exception_ptr failure;
    QFutureWatcher<int> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<int>::finished, &loop, &QEventLoop::quit);
    // Held by the worker while it runs and taken here before its results are read: Qt's own hand-over
    // (thread pool queue, future state) happens inside Qt, where ThreadSanitizer cannot see it.
    std::mutex handOver;
    std::unique_lock waiting(handOver);
    watcher.setFuture(QtConcurrent::run([&]() -> int {
        const std::lock_guard working(handOver);
        try {
            return RecognizePage(engine, imageFile, found, resolution, fastMode, relay, &pageSlant);
        } catch (...) {
            failure = std::current_exception();
            return 0;
        }
    }));
    waiting.unlock();
    // The window keeps painting and showing progress, but no key or click may start another command
    // in the middle of this page; they are delivered once the page is read.
    if (!watcher.isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    waiting.lock();
    // Progress reports still queued belong to this recognition; deliver them before the result.
    QCoreApplication::sendPostedEvents(&context);
    if (failure)
        std::rethrow_exception(failure);
    const int orientation = watcher.result();
    workingResolution = resolution;
    if (slant)
        *slant = pageSlant;
    sink.SetPlainText(relay.plainText);
    if (!found.empty()) {
        // The page's own entries were joined among themselves only; appending them keeps the rule that
        // a call's first word never joins the last entry of the list.
        words.insert(words.end(), found.begin(), found.end());
        sink.SetWordListing(WordListing(words));
    }
    return orientation;
}
