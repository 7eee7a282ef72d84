#pragma once

#include <QChar>

// The letter a digit most likely was where only a letter may stand: 0 → O, 1 → I, 2 → Z, 5 → S, 6 → G,
// 8 → B. Any other character comes back as it is.
QChar LetterForDigit(QChar c);

// The digit a letter most likely was where only a digit may stand: O, Q, D, U → 0; I, L, T → 1; Z → 2;
// S → 5; G → 6; B → 8. Any other character comes back as it is.
QChar DigitForLetter(QChar c);
