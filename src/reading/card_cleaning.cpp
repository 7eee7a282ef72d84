#include "reading/card_cleaning.h"

#include "ocr/look_alikes.h"
#include "reading/class_alignment.h"

#include <QLocale>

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

bool PassesIdentityNumberChecksum(const QString& digits) {
    if (digits.size() != 11 || digits[0] == QLatin1Char('0')) {
        return false;
    }
    int d[11];
    for (int i = 0; i < 11; ++i) {
        if (!IsAsciiDigit(digits[i])) {
            return false;
        }
        d[i] = digits[i].unicode() - u'0';
    }
    const int odd = d[0] + d[2] + d[4] + d[6] + d[8];
    const int even = d[1] + d[3] + d[5] + d[7];
    const int tenth = ((odd * 7 - even) % 10 + 10) % 10;
    int firstTen = 0;
    for (int i = 0; i < 10; ++i) {
        firstTen += d[i];
    }
    return d[9] == tenth && d[10] == firstTen % 10;
}

QString IdentityNumberFrom(const QString& cleaned) {
    for (qsizetype i = 0; i < cleaned.size();) {
        qsizetype end = i;
        while (end < cleaned.size() && IsAsciiDigit(cleaned[end])) {
            ++end;
        }
        for (qsizetype start = i; start + 11 <= end; ++start) {
            const QString run = cleaned.mid(start, 11);
            if (PassesIdentityNumberChecksum(run)) {
                return run;
            }
        }
        i = end == i ? i + 1 : end;
    }
    return cleaned;
}

QString CardBloodGroup(const QString& text) {
    QString t = text.toUpper();
    t.remove(QLatin1Char(' '));
    // The plus sign comes back as "*", "t" or "4"; the minus as a dash of any length.
    QChar sign;
    const QChar last = t.isEmpty() ? QChar() : t.back();
    if (last == QLatin1Char('+') || last == QLatin1Char('*') || last == QLatin1Char('T') ||
        last == QLatin1Char('4')) {
        sign = QLatin1Char('+');
    } else if (last == QLatin1Char('-') || last == QChar(0x2013) || last == QChar(0x2014) ||
               last == QLatin1Char('_')) {
        sign = QLatin1Char('-');
    } else {
        return text;
    }
    t.chop(1);
    if (!t.endsWith(QLatin1String("RH")) && !t.endsWith(QLatin1String("RN"))) {
        return text;
    }
    t.chop(2);
    QString group;
    if (t == QLatin1String("0") || t == QLatin1String("O") || t == QLatin1String("Q") ||
        t == QLatin1String("D")) {
        group = QStringLiteral("0");
    } else if (t == QLatin1String("A") || t == QLatin1String("B") || t == QLatin1String("AB")) {
        group = t;
    } else if (t == QLatin1String("A8") || t == QLatin1String("48")) {
        group = QStringLiteral("AB");
    } else if (t == QLatin1String("8")) {
        group = QStringLiteral("B");
    } else {
        return text;
    }
    return group + QStringLiteral(" RH") + sign;
}

QString CardCapitals(const QString& text) {
    return QLocale(QLocale::Turkish, QLocale::Turkey).toUpper(text);
}
