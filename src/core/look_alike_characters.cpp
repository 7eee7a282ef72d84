/*
 * Three stateless switch tables that map a misread character to the one it most likely stood for,
 * each returning its input unchanged when no case matches. The first two serve the
 * machine-readable zone and the third the card's printed digit fields, so callers pick a table by
 * where the character was read, and the tables may be called in any order.
 */
#include "core/look_alike_characters.h"

QChar LetterForDigit(QChar c) {
    switch (c.unicode()) {
    case u'0':
        return QLatin1Char('O');
    case u'1':
        return QLatin1Char('I');
    case u'2':
        return QLatin1Char('Z');
    case u'5':
        return QLatin1Char('S');
    case u'6':
        return QLatin1Char('G');
    case u'8':
        return QLatin1Char('B');
    default:
        return c;
    }
}

QChar DigitForLetter(QChar c) {
    switch (c.unicode()) {
    case u'O':
    case u'Q':
    case u'D':
    case u'U':
        return QLatin1Char('0');
    case u'I':
    case u'L':
    case u'T':
        return QLatin1Char('1');
    case u'Z':
        return QLatin1Char('2');
    case u'S':
        return QLatin1Char('5');
    case u'G':
        return QLatin1Char('6');
    case u'B':
        return QLatin1Char('8');
    default:
        return c;
    }
}

// Maps lower-case l where DigitForLetter maps upper-case L; upper-case L, D, U and T come back
// unchanged here.
QChar CardDigitForLetter(QChar c) {
    switch (c.unicode()) {
    case u'Q':
    case u'O':
        return QLatin1Char('0');
    case u'I':
    case u'l':
        return QLatin1Char('1');
    case u'Z':
        return QLatin1Char('2');
    case u'S':
        return QLatin1Char('5');
    case u'G':
        return QLatin1Char('6');
    case u'B':
        return QLatin1Char('8');
    default:
        return c;
    }
}
