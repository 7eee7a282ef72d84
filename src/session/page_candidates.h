#pragma once

#include "ocr/word.h"

#include <QString>
#include <cstddef>
#include <functional>

// How one candidate page of a picture read (the picture as given, a squared outline found on it): the
// check digits of the zone in its words, then how well it fits the identity card's sides.
struct CandidateScore {
    // False when recognition found no text on it.
    bool read = false;
    int checksHeld = 0;
    // How many check digits its zone has (the composite one included); 0 without a zone of a known format.
    int checkCount = 0;
    double cardScore = 0;
    // A document's outline squared, rather than the whole picture.
    bool squared = false;
    // No zone, and an identity card side read with its reference word in place and its captions where
    // the side's template puts them: another candidate could not read it surer.
    bool sureCardSide = false;
};

// The check digits of the first zone of a known format in the words.
CandidateScore ZoneScoreOf(const Words& words);

// A zone whose every check digit holds: nothing another candidate reads can be surer.
bool PassesEveryCheck(const CandidateScore& score);

// a read better than b: read at all, then more check digits held, then the surer card side (by more than
// a tenth), then a
// squared outline over the whole picture (the document's own outline, found plausible, is trusted where
// the reading cannot tell). Readings equal in all of this are not better: the earlier keeps its place.
bool ReadsBetter(const CandidateScore& a, const CandidateScore& b);

// Reads the candidates 0 to count - 1 in order through read and returns the index of the one to keep: the
// first that passes every check, or the first sure card side that reads best so far, at once; otherwise the
// best read. The picture as given comes first, so a clean scan costs one reading.
std::size_t ChooseCandidate(std::size_t count, const std::function<CandidateScore(std::size_t)>& read);
