#pragma once

#include "ocr/word.h"
#include "reading/scan_info.h"

#include <QHash>
#include <QString>

class GuestRecord;

// Texts read for labelled edits that show no column of the record (the hidden sink), by edit name.
using EditTexts = QHash<QString, QString>;

struct AlignmentResult {
    double average = 0; // sum of pattern scores of every (word, point) pair / number of points
    int wordIndex = 0;  // anchor: the word placed on point pointIndex
    int pointIndex = 0;
};

// Tries every word as the place of every point, word-major, and keeps the first placement with the
// greatest score sum.
AlignmentResult AlignTemplate(const SScanInfos& scanInfos, const Words& words);

// Writes the word that falls on a point into the column its field shows; of several, the one its pattern
// scores best, the last in list order on a tie. A point without a word leaves its column alone; a point
// whose field shows no column gives its text to otherEdits.
void FillTemplate(const SScanInfos& scanInfos, const Words& words, int wordIndex, int pointIndex,
                  GuestRecord& record, EditTexts& otherEdits);

// A page whose file states no resolution, or a wrong one, gives words at another scale than the template's
// grid. The words scaled (between kSmallestScale and kLargestScale) so that the template fits them best; as
// given when they fit well (kGoodFit) or no scale fits clearly better (kScaleMargin times the score).
inline constexpr double kSmallestScale = 0.4;
inline constexpr double kLargestScale = 2.6;
inline constexpr double kScaleStep = 1.03;
inline constexpr double kScaleMargin = 1.2;
// A template that fits the words as given this well is not tried at other scales: on a page at its true
// scale a caption may fit a point at some other scale by chance.
inline constexpr double kGoodFit = 0.6;
Words AtFittingScale(const SScanInfos& scanInfos, const Words& words);

// Aligns the template on the words at their fitting scale and fills the record.
void ApplyTemplate(const SScanInfos& scanInfos, const Words& words, GuestRecord& record,
                   EditTexts& otherEdits);

// A word takes a point when the point lies strictly inside the word's box widened by this many grid
// units (1/15 inch) on each side.
inline constexpr int kPointTolerance = 10;

inline bool WordTakesPoint(const Word& w, int px, int py) {
    return w.x1 < px + kPointTolerance && px - kPointTolerance < w.x2 && w.y1 < py + kPointTolerance &&
           py - kPointTolerance < w.y2;
}
