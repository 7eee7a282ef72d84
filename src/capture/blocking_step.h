#pragma once

#include <functional>

// Runs a blocking step (a scanner transfer) on a thread of its own and waits for it in a local
// event loop that repaints and serves timers and sockets but holds the operator's input back
// until the step has ended; commands typed meanwhile run afterwards. An exception of the step is
// thrown again here.
void RunBlockingStep(const std::function<void()>& step);
