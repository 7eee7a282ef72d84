#include "capture/blocking_step.h"

#include <QEventLoop>
#include <QThread>
#include <exception>
#include <memory>
#include <mutex>

void RunBlockingStep(const std::function<void()>& step) {
    std::exception_ptr failure;
    // Held by the worker while the step runs and taken here before its results are read: QThread::wait()
    // may return on Qt's own state, which ThreadSanitizer cannot see.
    std::mutex handOver;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        const std::lock_guard working(handOver);
        try {
            step();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    worker->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    const std::lock_guard done(handOver);
    if (failure) {
        std::rethrow_exception(failure);
    }
}
