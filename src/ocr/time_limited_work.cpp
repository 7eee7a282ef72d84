#include "ocr/time_limited_work.h"

#include "core/eexception.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace {

std::atomic<int> abandoned{0};

// What the worker and the waiting thread share; it lives as long as the longer of the two needs it.
struct Shared {
    std::mutex mutex;
    bool finished = false;
    bool givenUp = false;
    std::exception_ptr failure;
    QPointer<QEventLoop> waiting;
};

} // namespace

int AbandonedWorksRunning() {
    return abandoned.load();
}

QString RecognitionTimeoutText(int seconds) {
    return QStringLiteral("Karakter tanıma %1 saniyede bitmedi; okuma durduruldu, kayıt yapılmadı. "
                          "Süre sınırı Vizor.Ini [Engine] \"Tanıma Zaman Aşımı (sn)\" ayarındadır.")
        .arg(seconds);
}

namespace {

// How long a work told to stop is waited for before it is left to run on alone.
constexpr std::chrono::seconds kStopGrace{3};
// How often the waiting loop looks at the token, which another thread or a deadline may raise.
constexpr std::chrono::milliseconds kCancelPoll{50};

bool Finished(Shared& shared) {
    const std::lock_guard lock(shared.mutex);
    return shared.finished;
}

// Leaves a work that did not stop to run on alone: its end is then dropped and only counted.
void Abandon(Shared& shared, std::thread& worker) {
    {
        const std::lock_guard lock(shared.mutex);
        shared.givenUp = !shared.finished;
        shared.waiting = nullptr;
        if (shared.givenUp)
            ++abandoned;
    }
    worker.detach();
}

} // namespace

void RunWithinTimeLimit(std::function<void()> work, std::chrono::milliseconds limit,
                        const QString& timeoutText, const CancelToken& cancel) {
    auto shared = std::make_shared<Shared>();
    QEventLoop loop;
    shared->waiting = &loop;
    std::thread worker([shared, work = std::move(work)] {
        std::exception_ptr failure;
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard lock(shared->mutex);
        shared->finished = true;
        shared->failure = failure;
        if (shared->givenUp) {
            --abandoned;
        } else if (shared->waiting) {
            QMetaObject::invokeMethod(shared->waiting.data(), &QEventLoop::quit, Qt::QueuedConnection);
        }
    });

    QTimer limitTimer;
    limitTimer.setSingleShot(true);
    QTimer graceTimer;
    graceTimer.setSingleShot(true);
    QTimer poll;
    for (QTimer* timer : {&limitTimer, &graceTimer, &poll})
        QObject::connect(timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (limit.count() > 0)
        limitTimer.start(limit);
    poll.start(kCancelPoll);
    bool timedOut = false;
    bool stopping = false;
    while (!Finished(*shared)) {
        if (!stopping) {
            timedOut = limit.count() > 0 && !limitTimer.isActive();
            stopping = timedOut || cancel.isCancelled();
            if (stopping) {
                cancel.cancel();
                graceTimer.start(kStopGrace);
            }
        } else if (!graceTimer.isActive()) {
            Abandon(*shared, worker);
            break;
        }
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (worker.joinable())
        worker.join();
    if (timedOut)
        RaiseError(timeoutText);
    if (stopping)
        throw OperationCancelled();
    if (shared->failure)
        std::rethrow_exception(shared->failure);
}
