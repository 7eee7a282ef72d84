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

void RunWithinTimeLimit(std::function<void()> work, std::chrono::milliseconds limit,
                        const QString& timeoutText) {
    auto shared = std::make_shared<Shared>();
    QEventLoop loop;
    shared->waiting = &loop;
    std::thread([shared, work = std::move(work)] {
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
    }).detach();

    QTimer limitTimer;
    limitTimer.setSingleShot(true);
    if (limit.count() > 0) {
        QObject::connect(&limitTimer, &QTimer::timeout, &loop, &QEventLoop::quit);
        limitTimer.start(limit);
    }
    for (;;) {
        {
            const std::lock_guard lock(shared->mutex);
            if (shared->finished) {
                shared->waiting = nullptr;
                if (shared->failure) {
                    std::rethrow_exception(shared->failure);
                }
                return;
            }
            if (limit.count() > 0 && !limitTimer.isActive()) {
                shared->givenUp = true;
                shared->waiting = nullptr;
                ++abandoned;
                break;
            }
        }
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    RaiseError(timeoutText);
}
