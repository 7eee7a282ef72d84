#pragma once

#include <QString>

// Repairs the letters that recognition confuses with digits, then keeps only digits and date
// punctuation.
QString CleanDigitText(const QString& text);

// Eight digits become day, month and year joined by the separator; any other text comes back
// unchanged.
QString FormatCardDate(const QString& text, const QString& dateSeparator);

QString CleanNumber(const QString& text);

// The card's series: a capital letter and two digits.
QString CleanSeries(const QString& text);
