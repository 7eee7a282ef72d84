/*
 * Turns the raw text read for each identity-card field into the form the card prints. Digit fields
 * go through CleanDigitText, which repairs letter look-alikes and keeps digits and date
 * punctuation, and CleanNumber and IdentityNumberFrom work on its output. CleanSeries fits the
 * text to a letter-and-two-digits shape, CardBloodGroup rebuilds one of the eight groups from a
 * noisy reading, and CardCapitals upper-cases names by the Turkish rules.
 */
#include "reading/card_cleaning.h"

#include "core/identity_number.h"
#include "core/look_alike_characters.h"
#include "reading/class_alignment.h"

#include <QLocale>

namespace {

bool IsAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

QString CleanDigitText(const QString& text) {
    static const QString kKept = QStringLiteral("0123456789./-");
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        // The look-alike is mapped before the filter, so a letter read in place of a digit becomes
        // that digit instead of being dropped.
        c = CardDigitForLetter(c);
        if (kKept.contains(c)) {
            result.append(c);
        }
    }
    return result;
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
    // Only an ASCII first character is upper-cased and passed to LetterForDigit; any other first
    // character is kept as aligned.
    if (!series.isEmpty() && series[0].unicode() < 128) {
        series[0] = LetterForDigit(series[0].toUpper());
    }
    for (qsizetype i = 1; i < series.size(); ++i) {
        series[i] = CardDigitForLetter(series[i]);
    }
    return series;
}

QString IdentityNumberFrom(const QString& cleaned) {
    for (qsizetype i = 0; i < cleaned.size();) {
        qsizetype end = i;
        while (end < cleaned.size() && IsAsciiDigit(cleaned[end])) {
            ++end;
        }
        // Each eleven-digit window of a digit run is tried from the left. For a run of 14 digits,
        // windows start at offsets 0 to 3, and the first valid one wins.
        for (qsizetype start = i; start + 11 <= end; ++start) {
            const QString run = cleaned.mid(start, 11);
            if (IsValidIdentityNumber(run)) {
                return run;
            }
        }
        // A non-digit character moves the scan on by one; otherwise the scan jumps past the whole
        // run just examined.
        i = end == i ? i + 1 : end;
    }
    return cleaned;
}

QString CardBloodGroup(const QString& text) {
    QString t = text.toUpper();
    t.remove(QLatin1Char(' '));
    // The plus sign comes back as "*", "t" or "4"; the minus as a dash of any length.
    QChar sign;
    // The sign is taken from the last character after upper-casing and removing the blanks, so a
    // trailing "t" is tested as "T".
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
    // A reading ending in "RN" is accepted in place of "RH".
    if (!t.endsWith(QLatin1String("RH")) && !t.endsWith(QLatin1String("RN"))) {
        return text;
    }
    t.chop(2);
    // Trace for "A Rh -": it becomes "ARH-", the sign is "-", the chops leave "A", and the result
    // is "A RH-". "ORH*" leaves "O" and gives "0 RH+". Any other remainder returns the original
    // text, not t.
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
