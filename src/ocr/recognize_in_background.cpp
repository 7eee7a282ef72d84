#include "ocr/recognize_in_background.h"

#include "core/eexception.h"
#include "ocr/time_limited_work.h"
#include "ocr/word_list.h"

#include <QCoreApplication>
#include <QPointer>
#include <memory>
#include <mutex>

namespace {

// Lives on the waiting thread and hands the worker's progress to the real sink there. The percentage
// travels as a queued signal's argument, which Qt copies into its event queue: nothing the worker
// wrote is read on the waiting thread but through that hand-over.
class ProgressRelay : public QObject {
    Q_OBJECT
public:
    explicit ProgressRelay(RecognitionSink& target) {
        connect(
            this, &ProgressRelay::reported, this, [&target](int percent) { target.Progress(percent); },
            Qt::QueuedConnection);
    }

Q_SIGNALS:
    void reported(int percent);
};

// Collects what the worker reports. A worker left behind by a time-out outlives the waiting call: once
// the relay is gone, its reports go nowhere.
class RelaySink : public RecognitionSink {
public:
    explicit RelaySink(ProgressRelay* context) : context_(context) {}
    void SetPlainText(const QString& text) override { plainText = text; }
    void SetWordListing(const QString& listing) override { wordListing = listing; }
    void Progress(int percent) override {
        const std::lock_guard lock(mutex_);
        if (context_) {
            Q_EMIT context_->reported(percent);
        }
    }
    void detach() {
        const std::lock_guard lock(mutex_);
        context_ = nullptr;
    }
    QString plainText;
    QString wordListing;

private:
    std::mutex mutex_;
    QPointer<ProgressRelay> context_;
};

// Everything the worker writes, owned jointly so that a worker left behind writes into its own copy.
struct PageWork {
    PageWork(ProgressRelay* context, int resolution) : relay(context), resolution(resolution) {}
    RelaySink relay;
    Words found;
    int resolution;
    double slant = 0;
    int orientation = 0;
};

} // namespace

int RecognizePageInBackground(OcrEngine& engine, const QString& imageFile, Words& words,
                              int& workingResolution, bool fastMode, RecognitionSink& sink, double* slant,
                              std::chrono::seconds timeLimit, const CancelToken& cancel) {
    ProgressRelay context(sink);
    auto work = std::make_shared<PageWork>(&context, workingResolution);
    struct Detach {
        RelaySink& relay;
        ~Detach() { relay.detach(); }
    } detachOnExit{work->relay};
    // The window keeps painting and showing progress, but no key or click may start another command
    // in the middle of this page; they are delivered once the page is read.
    RunWithinTimeLimit(
        [work, &engine, imageFile, fastMode, cancel] {
            work->orientation = RecognizePage(engine, imageFile, work->found, work->resolution, fastMode,
                                              work->relay, &work->slant, cancel);
        },
        timeLimit, RecognitionTimeoutText(static_cast<int>(timeLimit.count())), cancel);
    // Progress reports still queued belong to this recognition; deliver them before the result.
    QCoreApplication::sendPostedEvents(&context);
    workingResolution = work->resolution;
    if (slant)
        *slant = work->slant;
    sink.SetPlainText(work->relay.plainText);
    if (!work->found.empty()) {
        // The page's own entries were joined among themselves only; appending them keeps the rule that
        // a call's first word never joins the last entry of the list.
        words.insert(words.end(), work->found.begin(), work->found.end());
        sink.SetWordListing(WordListing(words));
    }
    return work->orientation;
}

QString RecognizeAreaInBackground(OcrEngine& engine, const QString& imageFile, int workingResolution,
                                  std::chrono::seconds timeLimit, const CancelToken& cancel) {
    auto text = std::make_shared<QString>();
    RunWithinTimeLimit([text, &engine, imageFile, workingResolution,
                        cancel] { *text = RecognizeAreaFile(engine, imageFile, workingResolution, cancel); },
                       timeLimit, RecognitionTimeoutText(static_cast<int>(timeLimit.count())), cancel);
    return *text;
}

#include "recognize_in_background.moc"
