#include "reading/card_cleaning.h"

#include "ocr/look_alikes.h"
#include "reading/class_alignment.h"

namespace {

bool IsAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QChar LookAlikeDigit(QChar c) {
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

} // namespace

QString CleanDigitText(const QString& text) {
    static const QString kKept = QStringLiteral("0123456789./-");
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        c = LookAlikeDigit(c);
        if (kKept.contains(c)) {
            result.append(c);
        }
    }
    return result;
}

QString FormatCardDate(const QString& text, const QString& dateSeparator) {
    QString date;
    int digits = 0;
    for (QChar c : text) {
        if (!IsAsciiDigit(c)) {
            continue;
        }
        date.append(c);
        ++digits;
        if (digits == 2 || digits == 4) {
            date.append(dateSeparator);
        }
    }
    return digits == 8 ? date : text;
}

QString CleanNumber(const QString& text) {
    QString result;
    for (QChar c : CleanDigitText(text)) {
        if (IsAsciiDigit(c)) {
            result.append(c);
        }
    }
    return result;
}

QString CleanSeries(const QString& text) {
    // The series is always a capital letter and two digits, so a character the recogniser took for its
    // look-alike of the other class is put back, and a small letter becomes a capital.
    QString series = AlignToClasses(QStringLiteral("DBB"), text);
    if (!series.isEmpty() && series[0].unicode() < 128) {
        series[0] = LetterForDigit(series[0].toUpper());
    }
    for (qsizetype i = 1; i < series.size(); ++i) {
        series[i] = LookAlikeDigit(series[i]);
    }
    return series;
}
