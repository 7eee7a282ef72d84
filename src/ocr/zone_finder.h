#pragma once

#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QTransform>
#include <vector>

// Finds machine-readable zones in a page image by their look alone, whatever the text model made of the
// page: two or three stacked rows of evenly pitched dark characters (the fillers among them), each row
// 26 places long or more. Works on the image's dark marks, so security print, a photograph or a word
// printed across the page hide a zone only where they cover it.

struct FoundZone {
    QPointF centre;     // of the zone's lines, in the image's pixels
    QSizeF size;        // along and across its lines, in pixels
    double degrees = 0; // the lines' slope (clockwise on screen, as QTransform::rotate turns)
    double pitch = 0;   // character pitch in pixels
    double glyphHeight = 0;
    int lines = 0;
};

// The zones of a grey page, likeliest first (most places).
std::vector<FoundZone> FindZones(const QImage& grey);

// The zone's band cut out of the page, levelled, and enlarged so that its characters stand at least
// minimumPitch pixels apart; toBand maps page pixels into the band.
QImage LevelledZoneBand(const QImage& grey, const FoundZone& zone, double minimumPitch, QTransform* toBand);
