#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>

// The font a card text is drawn with, as the template's attributes give it (sizes in the card's units).
struct CardFont {
    QString family = QStringLiteral("Arial");
    double size = 3.528;
    bool bold = false;
};

// A value laid out inside its field: its lines, the font size they take and the baseline of each.
struct FittedText {
    QStringList lines;
    double size = 0;
    QList<double> baselines;
};

// Lays `text` out inside `box` (the field's usable area): unchanged on one line when it fits at the
// font's size, else wrapped at blanks (a word longer than the field at its characters) and made
// smaller until every line fits the width and all lines the height, centred in the height.
// Empty lines when the text fits as it is, so the template's own placement stays.
FittedText FitCardText(const QString& text, const CardFont& font, const QRectF& box);
