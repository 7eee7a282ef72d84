/*
 * Checks the document number and dates printed on the page against the zone's reading of the same
 * field. Words that look like zone lines are skipped. The remaining words are turned into
 * candidates of the field's shape: dates in YYMMDD, numbers of the exact bare length. A candidate
 * is kept when it is close to the zone's value and, once put in zone form, holds with the zone's
 * check digit. The answer counts only when a single distinct value survives.
 */
#include "reading/visual_zone.h"

#include "reading/mrz_fields.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// Differences between two texts of the same length; a large number for texts of different lengths.
int Differences(const QString& a, const QString& b) {
    // 1000 is far above the limit of two used by the caller, so texts of different lengths never
    // pass.
    if (a.size() != b.size()) {
        return 1000;
    }
    int count = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        count += a[i] != b[i];
    }
    return count;
}

// Treats any word with a filler, or one as long as a zone line, as part of the zone, so the zone's
// own text is never offered as a printed value.
bool IsZoneLine(const QString& text) {
    return text.contains(QLatin1Char('<')) || text.size() >= 30;
}

int MonthNumber(const QString& text) {
    static const QString kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                      "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    bool numeric = false;
    const int n = text.toInt(&numeric);
    // A number outside 1 to 12 gives 0 rather than falling through to the names. "MAR" fails toInt
    // and is matched by its prefix, so "MARCH" also gives 3. The caller upper-cases first.
    if (numeric) {
        return n >= 1 && n <= 12 ? n : 0;
    }
    for (int m = 0; m < 12; ++m) {
        if (text.startsWith(kMonths[m])) {
            return m + 1;
        }
    }
    return 0;
}

// Day, month and year as YYMMDD; empty unless they make a date.
QString AsZoneDate(const QString& day, const QString& month, const QString& year) {
    bool dayOk = false;
    bool yearOk = false;
    const int d = day.toInt(&dayOk);
    const int m = MonthNumber(month.toUpper());
    const int y = year.toInt(&yearOk);
    if (!dayOk || !yearOk || m == 0 || (year.size() != 2 && year.size() != 4)) {
        return {};
    }
    // Two-digit years are checked as 20YY. With "29", "02", "25" the date 2025-02-29 is invalid,
    // so nothing comes back; "29", "02", "24" gives "240229".
    const int full = year.size() == 2 ? 2000 + y : y;
    if (!QDate(full, m, d).isValid()) {
        return {};
    }
    return QStringLiteral("%1%2%3")
        .arg(y % 100, 2, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(d, 2, 10, QLatin1Char('0'));
}

QStringList PrintedDates(const Words& words) {
    static const QRegularExpression oneWord(
        QStringLiteral("^(\\d{1,2})[./\\- ]?(\\d{1,2}|[A-Za-z]{3})[./\\- ]?(\\d{4}|\\d{2})$"));
    QStringList dates;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const QString text = words[i].text.trimmed();
        if (IsZoneLine(text)) {
            continue;
        }
        const QRegularExpressionMatch match = oneWord.match(text);
        if (match.hasMatch()) {
            dates << AsZoneDate(match.captured(1), match.captured(2), match.captured(3));
        }
        // Also tries three neighbouring words as day, month and year. Only the month word's part
        // before its first '/' is used, so a failed guess just yields an empty text.
        if (i + 2 < words.size()) {
            dates << AsZoneDate(text, words[i + 1].text.trimmed().section(QLatin1Char('/'), 0, 0),
                                words[i + 2].text.trimmed());
        }
    }
    // Drops the empty results of the attempts that made no date.
    dates.removeAll(QString());
    return dates;
}

QStringList PrintedNumbers(const Words& words, qsizetype length) {
    QStringList numbers;
    for (const Word& word : words) {
        QString text = word.text.toUpper();
        text.remove(QLatin1Char(' '));
        if (IsZoneLine(text) || text.size() != length) {
            continue;
        }
        const bool plain = std::all_of(text.begin(), text.end(), [](QChar c) {
            return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                   (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        });
        if (plain) {
            numbers << text;
        }
    }
    return numbers;
}

} // namespace

std::optional<QString> PrintedValuePassing(const Words& words, const QString& zoneValue, QChar checkDigit,
                                           bool date) {
    const QString bare = QString(zoneValue).remove(QLatin1Char('<'));
    const QStringList candidates = date ? PrintedDates(words) : PrintedNumbers(words, bare.size());
    QSet<QString> passing;
    for (const QString& candidate : candidates) {
        const QString inZoneForm =
            date ? candidate : candidate.leftJustified(zoneValue.size(), QLatin1Char('<'));
        const QString line = inZoneForm + checkDigit;
        // For a number, the zone value is compared without its fillers, while the check covers the
        // padded form. With zone "AB123<<<<" and word "AB128", one place differs and "AB128<<<<"
        // plus the check digit is tested.
        if (Differences(candidate, date ? zoneValue : bare) <= 2 &&
            CheckMrzField(line, 1, static_cast<int>(inZoneForm.size()), false) == MrzCheck::Holds) {
            passing.insert(inZoneForm);
        }
    }
    // The set merges repeats of the same value, so only disagreeing readings make the answer none.
    if (passing.size() != 1) {
        return std::nullopt;
    }
    return *passing.begin();
}
