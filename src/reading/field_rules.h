#pragma once

#include <QString>

// True for an empty text too.
bool IsAllDigits(const QString& text);

// Shape only: ten characters, the separator at the 3rd and 6th, digits elsewhere; an empty text is
// fine. Day and month values are not judged. A separator of other than one character accepts no date.
bool IsCardDate(const QString& text, const QString& dateSeparator);

// Eleven digits whose first ten add up, modulo 10, to the eleventh.
bool IsValidIdNumber(const QString& text);
