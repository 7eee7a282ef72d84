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

// Eleven digits that pass the identity number's checksum: a first digit other than 0, the tenth from the
// odd and even places, the eleventh from the first ten.
bool PassesIdentityNumberChecksum(const QString& digits);

// The run of eleven digits in a cleaned identity number that passes the checksum, where one does: the
// caption read with the number ("T.C. Kimlik" cleaned to ".1") stays out. Otherwise the text unchanged.
QString IdentityNumberFrom(const QString& cleaned);

// A blood group as the card prints it ("0 RH+", "AB RH-") when the reading maps to exactly one of the
// eight groups ("ORH*", "0RH+", "A Rh -"); otherwise the text unchanged.
QString CardBloodGroup(const QString& text);

// The card prints its names in capitals; a reading in small letters is upper-cased by the Turkish rules
// (i becomes İ, ı becomes I).
QString CardCapitals(const QString& text);
