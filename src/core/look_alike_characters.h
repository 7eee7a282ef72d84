#pragma once

#include <QChar>

// Characters that recognition gives for one another. The machine-readable zone's typeface and the
// card's printed fields confuse different sets, so each has its own table here; the zone's extra
// candidates tried against a check digit stay with the zone decoder.

// In the zone, the letter a digit most likely was where only a letter may stand: 0 → O, 1 → I, 2 → Z,
// 5 → S, 6 → G, 8 → B. Any other character comes back as it is.
QChar LetterForDigit(QChar c);

// In the zone, the digit a letter most likely was where only a digit may stand: O, Q, D, U → 0;
// I, L, T → 1; Z → 2; S → 5; G → 6; B → 8. Any other character comes back as it is.
QChar DigitForLetter(QChar c);

// On the card's printed digit fields: Q, O → 0; I, l → 1; Z → 2; S → 5; G → 6; B → 8. Fewer than the
// zone's: the card prints "TC" before its number, so a "T" read there is a letter, not a 1.
QChar CardDigitForLetter(QChar c);
