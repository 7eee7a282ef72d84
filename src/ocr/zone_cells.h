#pragma once

#include "ocr/zone_glyphs.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <vector>

// Reads a machine-readable zone cell by cell from a levelled image of its band: the zone's lines from
// the rows of ink, the character pitch and each line's grid from the columns of ink (a zone line fills
// every place of its grid, fillers included), then every cell classified into the zone's symbols.

// Rows of one line of ink in a darkness image (InkDarkness): its first and last row, and where its ink
// begins and ends.
struct InkLine {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
};

// The lines of ink of a darkness image, top to bottom: runs of rows with a fair share of the busiest
// row's ink, their ends where the run's ink thins out.
std::vector<InkLine> InkLinesOf(const QImage& darkness);

struct ZoneCell {
    QRectF box;                     // in the band's pixels
    std::vector<GlyphScore> ranked; // best first; empty for a cell without ink
};

struct ZoneCellLine {
    QString text; // the best symbol of each cell ("<" where a cell holds no ink)
    std::vector<ZoneCell> cells;
};

// The rows a line's cells are read in: the line's rows as the band was levelled, or rows that follow the
// line's own middle along it (on a zone photographed at a slant the lines converge, and no one turn of the
// band levels them all).
enum class CellRows { Level, AlongEachLine };

// The zone in a levelled grey band: two lines of 44 or 36 cells or three of 30. expectedLines, when not
// 0, is how many lines the zone is thought to have. Empty when no zone grid is found.
std::vector<ZoneCellLine> ReadZoneCells(const QImage& levelledGrey, int expectedLines = 0,
                                        CellRows rows = CellRows::Level);

// The cell reading as the zone decoder takes it: each place's best symbol of the kinds the zone's layout
// allows there (a digit in a date, a letter in a name), and a second reading holding the runner-up where
// it scored close to the best (a blank elsewhere).
struct ZoneCellReading {
    QStringList lines;
    QStringList seconds;
};
ZoneCellReading ZoneReadingOf(const std::vector<ZoneCellLine>& cells);
