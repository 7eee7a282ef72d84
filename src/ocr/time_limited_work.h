#pragma once

#include <QString>
#include <chrono>
#include <functional>

// Runs work on a thread of its own while the calling thread waits in a local event loop that repaints
// and serves timers and sockets but holds the operator's input back. When the work ends, its exception
// (if any) is thrown again here. When limit passes first (a limit of zero or less means none), raises
// EException with timeoutText; the work then runs on alone, so it must own everything it touches
// (capture shared state by value, never the caller's locals).
void RunWithinTimeLimit(std::function<void()> work, std::chrono::milliseconds limit,
                        const QString& timeoutText);

// How many works left behind by a time-out are still running. A program that ends with one running
// must not wait for it (it may never end).
int AbandonedWorksRunning();

// The operator's text for a recognition that did not end within its limit.
QString RecognitionTimeoutText(int seconds);
