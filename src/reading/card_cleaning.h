#pragma once

#include <QString>

// Repairs the letters that recognition confuses with digits, then keeps only digits and date
// punctuation.
QString CleanDigitText(const QString& text);

QString CleanNumber(const QString& text);

// The card's series: a capital letter and two digits.
QString CleanSeries(const QString& text);

// The run of eleven digits in a cleaned identity number that is a valid number, where one is: the
// caption read with the number ("T.C. Kimlik" cleaned to ".1") stays out. Otherwise the text unchanged.
QString IdentityNumberFrom(const QString& cleaned);

// A blood group as the card prints it ("0 RH+", "AB RH-") when the reading maps to exactly one of the
// eight groups ("ORH*", "0RH+", "A Rh -"); otherwise the text unchanged.
QString CardBloodGroup(const QString& text);

// The card prints its names in capitals; a reading in small letters is upper-cased by the Turkish rules
// (i becomes İ, ı becomes I).
QString CardCapitals(const QString& text);
