/*
 * Two stateless switch tables with the same mappings as the zone tables of
 * core/look_alike_characters.cpp; a character with no case comes back unchanged.
 */
#include "ocr/look_alikes.h"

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
    // These char literals compare with the same 16-bit value as c.unicode(), so they match exactly
    // as the u'' cases do.
    case 'O':
    case 'Q':
    case 'D':
    case 'U':
        return QLatin1Char('0');
    case 'I':
    case 'L':
    case 'T':
        return QLatin1Char('1');
    case 'Z':
        return QLatin1Char('2');
    case 'S':
        return QLatin1Char('5');
    case 'G':
        return QLatin1Char('6');
    case 'B':
        return QLatin1Char('8');
    default:
        return c;
    }
}
