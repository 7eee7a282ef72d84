#pragma once

#include "ocr/tesseract_page.h"

// Replaces each group of zone lines of a page by one word per line of exactly the zone's length: the
// band is cut out of the upright page at full resolution (grey, dpi; factor = its size over the size
// the page was read at), levelled, read again by the zone model and placed on the zone's character
// grid. Without a zone model the text model's lines are fitted to the zone's length. Returns the repaired
// lines in page order.
QStringList RepairZones(tesseract_page::RawPage& page, tesseract::TessBaseAPI* zone, const QImage& grey,
                        int dpi, double factor);
