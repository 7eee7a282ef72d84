#pragma once

#include <QImage>

// A page lying askew by more than a degree or two loses lines to the layout analysis (a zone at 5 degrees
// is not found at all), so it is straightened before recognition, by the direction of its text lines.

// The angle in degrees (the sense of QTransform::rotate) that levels the text lines of a grey page of the
// given resolution, searched within +-20 degrees on a small copy; 0 when the page lies within a degree of
// level or its lines show no clear direction (a page a quarter turn off, a picture).
double PageSlant(const QImage& grey, int dpi);

// The page turned by degrees onto a white ground large enough to hold all of it.
QImage Straighten(const QImage& grey, double degrees);
