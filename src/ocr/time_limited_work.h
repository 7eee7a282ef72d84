#pragma once

#include "core/cancel_token.h"

#include <QString>
#include <chrono>
#include <functional>

// Runs work on a thread of its own while the calling thread waits in a local event loop that repaints
// and serves timers and sockets but holds the operator's input back. When the work ends, its exception
// (if any) is thrown again here.
//
// The work is stopped through cancel, which it must look at (hand it to the engine or device it waits
// for): when limit passes first (a limit of zero or less means none), the token is raised and, once the
// work has ended, EException with timeoutText is raised; when someone else raises the token meanwhile
// (the operator's Esc), OperationCancelled is raised once the work has ended. The work's thread is then
// joined. A work that does not end within a short grace after the token is raised (a hung engine) is
// left to run on alone and counted by AbandonedWorksRunning, so it must own everything it touches
// (capture shared state by value, never the caller's locals).
void RunWithinTimeLimit(std::function<void()> work, std::chrono::milliseconds limit,
                        const QString& timeoutText, const CancelToken& cancel = CancelToken());

// How many works left behind after being told to stop are still running. A program that ends with one
// running must not wait for it (it may never end).
int AbandonedWorksRunning();

// The operator's text for a recognition that did not end within its limit.
QString RecognitionTimeoutText(int seconds);
