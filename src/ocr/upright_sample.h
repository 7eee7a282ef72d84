#pragma once

#include <QImage>
#include <QRect>

namespace tesseract {
class TessBaseAPI;
}

// Up or down from a small sample: a page whose lines run across it is either upright or upside down, and
// the text model reads a strip of its densest lines with far more confidence the right way up. Reading
// the strip both ways costs a fraction of one reading of the whole page.

// The strip of a grey page with level lines that holds the most stroke edges (letters side by side): a
// tenth of the page's height, at least 40 pixels, its ends moved out to the gaps between lines so that no
// line is cut; its width cut to where the edges are. Empty for a page without strokes.
QRect DensestTextStrip(const QImage& grey);

// A zone's fillers point left; read upside down they point right, and the text model reads those as
// confidently as any letter. +1 when a text read from a page holds clearly more left-pointing fillers than
// right-pointing ones, -1 for the other way round, 0 when too few tell.
int ChevronDirection(const QString& text);

// +1 when the strip reads better as it lies, -1 when it reads better turned half way, 0 when the two
// readings are too close to tell (or the page has no text).
int UprightBySample(tesseract::TessBaseAPI& api, const QImage& grey, int dpi);
