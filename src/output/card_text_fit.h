#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>

// The font a card text is drawn with, as the template's attributes give it (sizes in the card's units).
struct CardFont {
    QString family = QStringLiteral("Arial");
    double size = 3.528;
    bool bold = false;
    // The smallest size a text is made to fit its box; past it the text is cut with "…". 7 pt on the
    // built-in card's millimetres; BindCard sets it from the template's own units.
    double minimumSize = 7 * 25.4 / 72;
};

// A value laid out inside its field: its lines, the font size they take and the baseline of each.
struct FittedText {
    QStringList lines;
    double size = 0;
    QList<double> baselines;
};

// Lays `text` out inside `box` (the field's usable area): unchanged on one line when it fits at the
// font's size, else wrapped at blanks (a word longer than the field at its characters) and made
// smaller, never below the font's minimum, until every line fits the width and all lines the height,
// centred in the height; what still does not fit is cut, its last line ending in "…".
// Empty lines when the text fits as it is, so the template's own placement stays.
FittedText FitCardText(const QString& text, const CardFont& font, const QRectF& box);
