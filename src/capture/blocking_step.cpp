#include "capture/blocking_step.h"

#include <QEventLoop>
#include <QThread>
#include <exception>
#include <memory>

void RunBlockingStep(const std::function<void()>& step) {
    std::exception_ptr failure;
    std::unique_ptr<QThread> worker(QThread::create([&] {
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
    if (failure) {
        std::rethrow_exception(failure);
    }
}
