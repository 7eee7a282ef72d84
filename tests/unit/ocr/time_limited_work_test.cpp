/*
 * Checks RunWithinTimeLimit, which runs a work under a CancelToken: a time limit or the token's
 * own deadline raises the token, the call waits for a heeding work to end and be joined, then
 * throws EException with the given text on a timeout or OperationCancelled otherwise, and it
 * passes on the work's own error. AbandonedWorksRunning counts works left behind, and copies of a
 * CancelToken share one flag.
 */
#include "core/cancel_token.h"
#include "ocr/time_limited_work.h"

#include <QCoreApplication>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

// A work that does nothing but wait for its token, as the engine does between words.
std::function<void()> WorkUntilCancelled(const CancelToken& cancel,
                                         std::shared_ptr<std::atomic<bool>> ended) {
    // ended is set just before the token's throw, so the test can tell the work really finished
    // before the call returned.
    return [cancel, ended] {
        while (!cancel.isCancelled())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ended->store(true);
        cancel.throwIfCancelled();
    };
}

// Whatever raises the token, a work that looks at it has ended (its thread joined, nothing left behind)
// by the time the call returns, and the call says why it stopped.
TEST(RunWithinTimeLimit, AWorkThatHeedsItsTokenIsStoppedAndJoined) {
    struct Case {
        const char* raisedBy;
        std::chrono::milliseconds limit;
        std::chrono::milliseconds deadline; // zero: none
        bool timedOut;
    };
    // With a 30 ms limit the call times out and throws the given text; with a limit of 0 no
    // timeout comes, and the token's 30 ms deadline ends the work with OperationCancelled and
    // CancelledReadingText.
    const Case cases[] = {
        {"the time limit", std::chrono::milliseconds(30), std::chrono::milliseconds(0), true},
        {"someone else (a deadline of the token)", std::chrono::milliseconds(0),
         std::chrono::milliseconds(30), false},
    };
    for (const Case& c : cases) {
        const CancelToken cancel;
        if (c.deadline.count() > 0)
            cancel.setDeadline(CancelToken::Clock::now() + c.deadline);
        auto ended = std::make_shared<std::atomic<bool>>(false);
        const int abandonedBefore = AbandonedWorksRunning();
        QString told;
        bool cancelled = false;
        // OperationCancelled is caught first so that a cancellation is told apart from a timeout's
        // EException.
        try {
            RunWithinTimeLimit(WorkUntilCancelled(cancel, ended), c.limit, QStringLiteral("süre doldu"),
                               cancel);
        } catch (const OperationCancelled& error) {
            cancelled = true;
            told = error.text();
        } catch (const EException& error) {
            told = error.text();
        }
        EXPECT_TRUE(ended->load()) << c.raisedBy << ": returned before the work ended";
        // An unchanged count means the work's thread was joined, not left running.
        EXPECT_EQ(AbandonedWorksRunning(), abandonedBefore) << c.raisedBy;
        EXPECT_TRUE(cancel.isCancelled()) << c.raisedBy;
        EXPECT_EQ(cancelled, !c.timedOut) << c.raisedBy;
        EXPECT_EQ(told, c.timedOut ? QStringLiteral("süre doldu") : CancelledReadingText()) << c.raisedBy;
    }
}

TEST(RunWithinTimeLimit, AWorkThatEndsInTimeGivesItsOwnErrorAndLeavesTheTokenDown) {
    const CancelToken cancel;
    EXPECT_NO_THROW(
        RunWithinTimeLimit([] {}, std::chrono::milliseconds(60000), QStringLiteral("süre"), cancel));
    try {
        RunWithinTimeLimit([] { RaiseError(QStringLiteral("motor hatası")); }, std::chrono::milliseconds(0),
                           QStringLiteral("süre"), cancel);
        ADD_FAILURE() << "the work's error was lost";
    } catch (const EException& error) {
        EXPECT_EQ(error.text(), QStringLiteral("motor hatası"));
    }
    // A work that ends by itself, even with an error, leaves the token down.
    EXPECT_FALSE(cancel.isCancelled());
}

TEST(CancelToken, CopiesShareOneFlag) {
    const CancelToken original;
    const CancelToken copy = original;
    EXPECT_FALSE(copy.isCancelled());
    EXPECT_NO_THROW(copy.throwIfCancelled());
    original.cancel();
    EXPECT_TRUE(copy.isCancelled());
    EXPECT_THROW(copy.throwIfCancelled(), OperationCancelled);
    EXPECT_FALSE(CancelToken().isCancelled()) << "a new token is down";

    const CancelToken late;
    // A deadline already in the past raises the token without any call to cancel.
    late.setDeadline(CancelToken::Clock::now() - std::chrono::seconds(1));
    EXPECT_TRUE(late.isCancelled()) << "a deadline already past";
    const CancelToken early;
    early.setDeadline(CancelToken::Clock::now() + std::chrono::hours(1));
    EXPECT_FALSE(early.isCancelled());
}

} // namespace

int main(int argc, char** argv) {
    // The waiting loop of RunWithinTimeLimit needs an application's event dispatcher.
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
