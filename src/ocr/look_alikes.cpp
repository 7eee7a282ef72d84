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
