#pragma once

#include <QString>

// The Turkish identity number (TCNO) as every card carries it: eleven ASCII digits, the first not 0,
// the tenth made from the odd and even places of the first nine, the eleventh the sum of the first
// ten modulo 10. Both the reader and the edit's colour judge a number by this one rule.
bool IsValidIdentityNumber(const QString& text);
