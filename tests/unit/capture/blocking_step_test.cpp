/*
 * Checks RunBlockingStep: the step runs on a thread other than the caller's, the caller's queued
 * events keep being processed until the step ends, and an EException raised inside the step
 * reaches the caller with its text unchanged.
 */
#include "capture/blocking_step.h"
#include "core/eexception.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(BlockingStep, RunsOffTheCallersThreadWhileItsEventsGoOnAndRethrowsItsErrors) {
    int argc = 1;
    char name[] = "blocking_step_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    const QThread* caller = QThread::currentThread();
    std::atomic<const QThread*> ranOn{nullptr};
    std::atomic<bool> stepDone{false};
    bool timerFiredDuringStep = false;
    // The timer is due after 10 ms while the step sleeps for 300 ms, so it only sees stepDone
    // false if events are processed during the wait.
    QTimer::singleShot(10, [&] { timerFiredDuringStep = !stepDone; });
    RunBlockingStep([&] {
        ranOn = QThread::currentThread();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stepDone = true;
    });
    EXPECT_TRUE(stepDone);
    EXPECT_NE(ranOn.load(), caller);
    EXPECT_TRUE(timerFiredDuringStep);

    try {
        RunBlockingStep([] { RaiseError(QStringLiteral("Tarayıcı açılamadı")); });
        FAIL() << "no error";
    } catch (const EException& error) {
        EXPECT_EQ(error.text(), QStringLiteral("Tarayıcı açılamadı"));
    }
}

} // namespace
