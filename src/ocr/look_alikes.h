#pragma once

#include <QChar>

// The letter a digit most likely was where only a letter may stand: 0 → O, 1 → I, 2 → Z, 5 → S, 6 → G,
// 8 → B. Any other character comes back as it is.
QChar LetterForDigit(QChar c);
