#include "session/page_candidates.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

CandidateScore Zone(int held, int count, double card = 0) {
    CandidateScore score;
    score.read = true;
    score.checksHeld = held;
    score.checkCount = count;
    score.cardScore = card;
    return score;
}

CandidateScore Card(double card) {
    return Zone(0, 0, card);
}

CandidateScore Squared(CandidateScore score) {
    score.squared = true;
    return score;
}

CandidateScore Sure(CandidateScore score) {
    score.sureCardSide = true;
    return score;
}

// The candidates of one picture in their order (as given, outlines outermost first, the zone band), how
// each reads, the one kept and how many were read: a zone passing every check ends the search at once.
TEST(PageCandidates, CheckDigitsChooseTheCandidate) {
    const CandidateScore none;
    struct Case {
        const char* what;
        std::vector<CandidateScore> scores;
        std::size_t kept;
        std::size_t read;
    };
    const std::vector<Case> cases = {
        {"a clean scan passes as given: one reading", {Zone(5, 5), Zone(5, 5)}, 0, 1},
        {"the portrait's outline reads nothing", {Zone(5, 5), none}, 0, 1},
        {"the squared outline passes every check", {Zone(2, 5), Zone(5, 5), Zone(4, 5)}, 1, 2},
        {"the composite check decides", {Zone(4, 5), Zone(3, 5), Zone(5, 5)}, 2, 3},
        {"none passes: the most checks held", {Zone(3, 5), Zone(4, 5), Zone(1, 5)}, 1, 3},
        {"equal checks: the earlier stays", {Zone(4, 5, 0.9), Zone(4, 5, 0.9)}, 0, 2},
        {"equal checks: the surer card side", {Zone(4, 5, 0.2), Zone(4, 5, 0.7)}, 1, 2},
        {"a card without a zone: its fields", {Card(0.3), Card(0.8), Card(0.5)}, 1, 3},
        {"a tie: the squared outline", {Card(0.9), Squared(Card(0.85)), Squared(Card(0.8))}, 1, 3},
        {"a squared outline reading worse", {Zone(4, 5), Squared(Zone(3, 5, 0.9))}, 0, 2},
        {"the picture as given reads nothing", {none, Card(0.4)}, 1, 2},
        {"nothing reads anywhere: the picture as given", {none, none}, 0, 2},
        {"a single candidate", {Zone(1, 5)}, 0, 1},
        {"a sure card side as given: one reading", {Sure(Card(1.8)), Card(1.8)}, 0, 1},
        {"a sure card side in its outline", {Card(0.8), Sure(Card(1.8)), Card(1.8)}, 1, 2},
        {"a sure card side reading worse than a zone", {Zone(3, 5), Sure(Card(1.8)), Zone(4, 5)}, 2, 3},
    };
    for (const Case& c : cases) {
        std::size_t reads = 0;
        const std::size_t kept = ChooseCandidate(c.scores.size(), [&](std::size_t i) {
            ++reads;
            return c.scores[i];
        });
        EXPECT_EQ(kept, c.kept) << c.what;
        EXPECT_EQ(reads, c.read) << c.what;
    }
}

// The zone in a page's words, scored by its check digits: the ICAO specimen holds all five; a birth date
// misread beyond any mending loses its own check and the composite.
TEST(PageCandidates, ZoneScoreCountsTheHeldCheckDigits) {
    const QString first = QStringLiteral("P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<");
    const QString second = QStringLiteral("L898902C36UTO7408122F1204159ZE184226B<<<<<10");
    const Words clean = {{first, 40, 400, 900, 420}, {second, 40, 430, 900, 450}};
    const CandidateScore held = ZoneScoreOf(clean);
    EXPECT_TRUE(PassesEveryCheck(held));
    EXPECT_EQ(held.checkCount, 5);

    QString misread = second;
    misread.replace(13, 6, QStringLiteral("111111"));
    const CandidateScore damaged = ZoneScoreOf({{first, 40, 400, 900, 420}, {misread, 40, 430, 900, 450}});
    EXPECT_FALSE(PassesEveryCheck(damaged));
    EXPECT_LT(damaged.checksHeld, 5);
    EXPECT_TRUE(ReadsBetter(held, damaged));

    const CandidateScore noZone = ZoneScoreOf({{QStringLiteral("NÜFUS"), 10, 10, 60, 20}});
    EXPECT_TRUE(noZone.read);
    EXPECT_EQ(noZone.checkCount, 0);
}

} // namespace
