#pragma once

#include <QImage>

// A page lying askew by more than a degree or two loses lines to the layout analysis (a zone at 5 degrees
// is not found at all), so it is straightened before recognition, by the direction of its text lines.

// How a page lies, from the direction of its text lines on a small copy.
struct PageLie {
    // The angle in degrees (the sense of QTransform::rotate) that makes the text lines run straight across
    // or straight down the page, within +-20 degrees; 0 within a degree of that or without a clear direction.
    double slant = 0;
    // The lines run down the page rather than across it: the page lies a quarter turn off, one way or the
    // other.
    bool quarterTurned = false;
};
PageLie MeasurePageLie(const QImage& grey, int dpi);

// The slant of a page whose lines run across it; 0 also for a page a quarter turn off.
double PageSlant(const QImage& grey, int dpi);

// The page turned by degrees onto a white ground large enough to hold all of it.
QImage Straighten(const QImage& grey, double degrees);
