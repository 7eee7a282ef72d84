/*
 * Cuts, cleans and checks fields of a machine-readable zone given by 1-based inclusive positions.
 * MrzRange is the base cut: CutMrzField cleans what it returns and CheckMrzField compares it with
 * the character after it. SplitMrzName, MrzDateToText and ParseMrzFieldRange turn texts from a
 * zone or the definitions file into a name, a date text and a range. Nothing here keeps state.
 */
#include "reading/mrz_fields.h"

#include "ocr/zone_lines.h"

#include <QStringList>
#include <algorithm>

namespace {

const QChar kFiller = QLatin1Char('<');

bool InZoneAlphabet(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == kFiller;
}

// QChar::isDigit also accepts digits of other scripts; the test below 128 limits both characters
// to ASCII '0' to '9'.
bool IsTwoDigits(const QString& text) {
    return text.size() == 2 && text[0].isDigit() && text[1].isDigit() && text[0].unicode() < 128 &&
           text[1].unicode() < 128;
}

// Text that is not a number counts as 0.
int ToNumber(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

QString MrzRange(const QString& line, int first, int last) {
    // In 64 bits: a definition may give any two ints, "1,-2147483648,2147483647" among them.
    const qint64 count = qint64(last) - first + 1;
    const int start = std::max(first, 1);
    if (count <= 0 || start > line.size()) {
        return {};
    }
    return line.mid(start - 1, count);
}

QString CutMrzField(const QString& line, int first, int last) {
    QString text = MrzRange(line, first, last);
    // Fillers go first, so "<_AB" also loses its underscore: "_AB" and then "AB".
    text.remove(kFiller);
    qsizetype lead = 0;
    while (lead < text.size() && text[lead] == QLatin1Char('_')) {
        ++lead;
    }
    return text.mid(lead);
}

MrzName SplitMrzName(const QString& text) {
    MrzName name;
    if (text.size() < 2) {
        name.surname = QString(text).remove(kFiller);
        return name;
    }
    // The first "<<" parts surname from given names. The given part starts with it, and trimming
    // drops it with the trailing fillers: "DOE<<JOHN<PAUL<<<" gives surname "DOE" and given names
    // "JOHN PAUL".
    const qsizetype split = text.indexOf(QStringLiteral("<<"));
    if (split < 0) {
        name.surname = QString(text).replace(kFiller, QLatin1Char(' '));
        return name;
    }
    name.surname = text.left(split).replace(kFiller, QLatin1Char(' '));
    name.givenNames = text.mid(split).replace(kFiller, QLatin1Char(' ')).trimmed();
    return name;
}

QString MrzDateToText(const QString& yymmdd, MrzDateKind kind, const QString& separator, const QDate& today) {
    if (yymmdd.isEmpty()) {
        return {};
    }
    const QString year = yymmdd.left(2);
    QString century = QStringLiteral("20");
    if (IsTwoDigits(year)) {
        const int yy = year.toInt();
        // A birth year above today's two-digit year lies in the 1900s: with today's year ending in
        // 24, "30" gives 1930 and "15" gives 2015. A year that is not two ASCII digits keeps "20".
        const bool lastCentury = kind == MrzDateKind::Birth ? yy > today.year() % 100 : yy >= 70;
        if (lastCentury) {
            century = QStringLiteral("19");
        }
    }
    return yymmdd.right(2) + separator + yymmdd.mid(2, 2) + separator + century + year;
}

MrzFieldRange ParseMrzFieldRange(const QString& value) {
    MrzFieldRange range;
    if (!value.isEmpty() && value[0] >= QLatin1Char('0') && value[0] <= QLatin1Char('9')) {
        range.line = value[0].unicode() - '0';
    }
    const QStringList parts = value.split(QLatin1Char(','));
    if (parts.size() > 1) {
        range.first = ToNumber(parts[1]);
    }
    if (parts.size() > 2) {
        // Everything after the second comma is the last position, so "1,2,3,4" has none.
        range.last = ToNumber(parts.mid(2).join(QLatin1Char(',')));
    }
    return range;
}

MrzCheck CheckMrzField(const QString& line, int first, int last, bool documentNumber) {
    const QString field = MrzRange(line, first, last);
    // This is the 0-based index of the character right after the range. For first 1 and last 9 it
    // is 9, the tenth position.
    const qint64 checkIndex = qint64(std::max(first, 1)) - 1 + (qint64(last) - first + 1);
    if (field.isEmpty() || checkIndex >= line.size()) {
        return MrzCheck::NotChecked;
    }
    const QChar check = line[checkIndex];
    if (check == kFiller && documentNumber) {
        return MrzCheck::NotChecked;
    }
    // Any character outside 0-9, A-Z and "<" fails before the digit is computed.
    for (const QChar c : field) {
        if (!InZoneAlphabet(c)) {
            return MrzCheck::Fails;
        }
    }
    // An unknown date is written as filler with filler as its check digit.
    if (check == kFiller) {
        return field.count(kFiller) == field.size() ? MrzCheck::Holds : MrzCheck::Fails;
    }
    return check == ZoneCheckDigit(field) ? MrzCheck::Holds : MrzCheck::Fails;
}
