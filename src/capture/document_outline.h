#pragma once

#include <QImage>
#include <QPointF>
#include <QSize>
#include <array>
#include <optional>
#include <vector>

// A document (an identity card, a passport's data page) lying on a larger picture: a flatbed page, a desk
// seen by a camera. Its four corners in the picture's pixels, in the order top-left, top-right,
// bottom-right, bottom-left of the flat document, whose long side runs across.
struct DocumentOutline {
    std::array<QPointF, 4> corners;
    // The flat document's size in pixels and the resolution it then has.
    QSize flatSize;
    int dpi = 0;
};

// Finds the outline of a document lying on the picture. Nothing when there is no convincing one, or when
// the document fills the picture as scanned (upright and most of its area), which reads as it is.
// statedDpi is the picture's own resolution (0 when it states none): the flat document keeps it; otherwise
// it is drawn at 300 dpi at the size its shape says it has (an ID-1 card 85.6 mm across, a passport's data
// page 125 mm).
std::optional<DocumentOutline> FindDocumentOutline(const QImage& picture, int statedDpi);

// Every outline on the picture that may be the document, largest first. An outline that lies within a
// larger one, or that has most of the picture's print around it, is print on the document (a portrait's
// frame, a hologram, a table) and is left out; so is one that holds hardly any print (a photograph). Empty
// when the largest fills the picture as scanned.
std::vector<DocumentOutline> FindDocumentOutlines(const QImage& picture, int statedDpi);

// The document as if it lay flat and square on the glass: the picture's pixels under the outline, at the
// outline's flat size and resolution. Grey pictures stay grey, others come out as 32-bit colour.
QImage FlattenDocument(const QImage& picture, const DocumentOutline& outline);
