#pragma once

#include "core/eexception.h"

#include <chrono>
#include <memory>

// Lets one thread ask work running on another to stop: the waiting side raises it (the operator's Esc,
// a time limit), the working side looks at it between steps and hands it on to the device or engine it
// waits for. Copies share one flag, so a copy handed to a worker sees a raise made through the original
// even after the original is gone. A default token is never raised unless someone raises it.
class CancelToken {
public:
    using Clock = std::chrono::steady_clock;

    CancelToken();

    // Raises the token; every copy sees it from now on. Safe from any thread, more than once.
    void cancel() const;
    // The token counts as raised once this moment has passed (a limit the work checks itself, without
    // anyone waiting to raise it). A later call replaces an earlier deadline.
    void setDeadline(Clock::time_point deadline) const;
    // True once raised or once the deadline has passed.
    bool isCancelled() const;
    // Raises OperationCancelled when the token is raised: for the places between two steps.
    void throwIfCancelled() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

// Thrown by work that stopped because its token was raised. It is an EException, so a caller that
// does not tell it apart shows its text; one that does (the operator pressed Esc) can end quietly.
class OperationCancelled : public EException {
public:
    OperationCancelled();
};

// The operator's text for a reading stopped on request.
QString CancelledReadingText();
