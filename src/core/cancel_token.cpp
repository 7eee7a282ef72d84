/*
 * Keeps the raised flag and the deadline in one shared State. Both are atomic, so copies on any
 * thread read and write them without a lock. The deadline is stored as the clock's raw count so
 * that it fits in a std::atomic.
 */
#include "core/cancel_token.h"

#include <atomic>

struct CancelToken::State {
    std::atomic<bool> raised{false};
    // Nanoseconds since the clock's epoch; the largest value: no deadline.
    std::atomic<Clock::rep> deadline{Clock::duration::max().count()};
};

CancelToken::CancelToken() : state_(std::make_shared<State>()) {}

void CancelToken::cancel() const {
    state_->raised.store(true);
}

void CancelToken::setDeadline(Clock::time_point deadline) const {
    state_->deadline.store(deadline.time_since_epoch().count());
}

bool CancelToken::isCancelled() const {
    if (state_->raised.load()) {
        return true;
    }
    const Clock::rep deadline = state_->deadline.load();
    // The largest count means no deadline, so the clock is read only after a deadline has been
    // set. A deadline already in the past reads as raised at once.
    return deadline != Clock::duration::max().count() && Clock::now().time_since_epoch().count() >= deadline;
}

void CancelToken::throwIfCancelled() const {
    if (isCancelled()) {
        throw OperationCancelled();
    }
}

OperationCancelled::OperationCancelled() : EException(CancelledReadingText()) {}

QString CancelledReadingText() {
    return QStringLiteral("Okuma durduruldu, kayıt yapılmadı.");
}
