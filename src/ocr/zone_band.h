#pragma once

#include "ocr/tesseract_page.h"

#include <functional>

// The zone model when a zone needs it: loaded on the first call; null when it cannot be.
using ZoneModel = std::function<tesseract::TessBaseAPI*()>;

// Replaces each group of zone lines of a page by one word per line of exactly the zone's length: the
// band is cut out of the upright page at full resolution (grey, dpi; factor = its size over the size
// the page was read at), levelled and read cell by cell (ReadZoneCells). Where that reading's check digits
// do not all hold, the zone model reads the band too and its symbols are placed on the zone's character
// grid; where neither holds them all, the cells are read again in rows that follow each line, taken when
// every check digit holds as read; the reading with more check digits holding is taken. Without either the
// text model's lines are fitted to the zone's length. A band whose characters stand closer than the cell
// reader's smallest pitch is enlarged first. A page without a line that looks like a zone line is searched
// for a zone by its look (FindZones), taken when half its check digits hold or more. Returns the repaired
// lines in page order.
QStringList RepairZones(tesseract_page::RawPage& page, const ZoneModel& zoneModel, const QImage& grey,
                        int dpi, double factor);

// How many check digits hold in the zone the look of an upright grey page shows (FindZones, read cell by
// cell); -1 when it shows none, or one of which half the check digits or fewer hold. Tells which way up a
// page is that the text model reads little of.
int ZoneChecksByLook(const QImage& grey);
