#pragma once

#include <QByteArray>
#include <QRectF>
#include <QString>

class QPainter;

// Where Arial is missing, Liberation Sans (its metric-compatible twin) stands in for measuring and drawing.
void UseMetricCompatibleFonts();

// Draws a bound card (see card_binding.h) into the page rectangle, in the painter's units, for the
// screen and the printer. The card asks for Arial; where Arial is missing its metric-compatible twin
// Liberation Sans stands in, so the layout keeps its widths.
void PaintCard(QPainter& painter, const QByteArray& boundCard, const QRectF& page);

// Raises the operator's message where this build cannot draw cards (one made without Qt SVG).
void RequireCardPainting();

// Writes the bound card as a one-page A4 PDF whose text stays text (searchable, selectable). Qt Svg
// of this Qt version turns every text into outlines on vector devices, so the PDF is rendered by
// librsvg's rsvg-convert, which lays out the same SVG with the same fonts. Throws EException when the
// file cannot be written.
void WriteCardPdf(const QByteArray& boundCard, const QString& pdfPath);
