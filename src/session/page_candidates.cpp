/*
 * Scores candidate page readings and picks one. ZoneScoreOf counts a zone's check digits, and
 * PassesEveryCheck and ReadsBetter compare the scores. ChooseCandidate calls the caller's read for
 * each index in order and stops early on a full pass or a sure card side.
 */
#include "session/page_candidates.h"

#include "ocr/zone_decoder.h"
#include "reading/zone_documents.h"

#include <cmath>

CandidateScore ZoneScoreOf(const Words& words) {
    CandidateScore score;
    score.read = true;
    const QStringList zone = FindZone(words);
    // Without a zone of known format both counts stay 0, which PassesEveryCheck never accepts.
    if (ZoneFormatOf(zone) != ZoneFormat::Unknown) {
        score.checkCount = ZoneCheckCount(zone);
        score.checksHeld = ZoneChecksHeld(zone);
    }
    return score;
}

bool PassesEveryCheck(const CandidateScore& score) {
    return score.read && score.checkCount > 0 && score.checksHeld == score.checkCount;
}

bool ReadsBetter(const CandidateScore& a, const CandidateScore& b) {
    if (a.read != b.read) {
        return a.read;
    }
    if (a.checksHeld != b.checksHeld) {
        return a.checksHeld > b.checksHeld;
    }
    // Card side scores a tenth apart or less tell two readings of one card apart no better than chance.
    if (std::abs(a.cardScore - b.cardScore) > 0.1) {
        return a.cardScore > b.cardScore;
    }
    return a.squared && !b.squared;
}

std::size_t ChooseCandidate(std::size_t count, const std::function<CandidateScore(std::size_t)>& read) {
    std::size_t best = 0;
    CandidateScore bestScore;
    for (std::size_t i = 0; i < count; ++i) {
        const CandidateScore score = read(i);
        if (PassesEveryCheck(score)) {
            return i;
        }
        // The first reading always becomes the best so far; later ones replace it only when
        // strictly better, so ties keep the earlier index.
        if (i == 0 || ReadsBetter(score, bestScore)) {
            best = i;
            bestScore = score;
            if (score.sureCardSide) {
                return i;
            }
        }
    }
    return best;
}
