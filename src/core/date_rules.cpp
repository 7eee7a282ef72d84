/*
 * Converts between Qt dates and the desk's date texts. Parsing tries the bare short date first,
 * then the forms with a time. Stored values are accepted as QDateTime, QDate or ISO-like text. The
 * card-date helpers check or build only the shape, with the site's separator.
 */
#include "core/date_rules.h"

#include <QStringList>

namespace {

const QString kShortDateFormat = QStringLiteral("dd.MM.yyyy");

bool IsAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

QString ShortDateText(const QDate& date) {
    return date.toString(kShortDateFormat);
}

QDateTime ParseShortDate(const QString& text) {
    // Day and month may have one or two digits, so "5.3.2024" and "05.03.2024" both parse; a bare
    // date becomes midnight.
    static const QStringList withTime = {QStringLiteral("d.M.yyyy H:mm:ss"), QStringLiteral("d.M.yyyy H:mm")};
    const QString trimmed = text.trimmed();
    const QDate date = QDate::fromString(trimmed, QStringLiteral("d.M.yyyy"));
    if (date.isValid()) {
        return QDateTime(date, QTime(0, 0));
    }
    for (const QString& format : withTime) {
        const QDateTime dateTime = QDateTime::fromString(trimmed, format);
        if (dateTime.isValid()) {
            return dateTime;
        }
    }
    // A null QDateTime is invalid, which callers take as "not a date".
    return {};
}

QDateTime DateTimeOfValue(const QVariant& value) {
    if (value.isNull()) {
        return {};
    }
    if (value.typeId() == QMetaType::QDateTime) {
        return value.toDateTime();
    }
    if (value.typeId() == QMetaType::QDate) {
        return QDateTime(value.toDate(), QTime(0, 0));
    }
    const QString text = value.toString().trimmed();
    // ISO with milliseconds is tried first, then plain ISO, then a space-separated form such as
    // "2024-03-05 14:30:00".
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        parsed = QDateTime::fromString(text, Qt::ISODate);
    }
    if (!parsed.isValid()) {
        parsed = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return parsed;
}

QString DateTextOfValue(const QVariant& value) {
    const QDateTime dateTime = DateTimeOfValue(value);
    if (!dateTime.isValid()) {
        // Text that does not parse is shown as it is; only a null value becomes empty.
        return value.isNull() ? QString() : value.toString();
    }
    // A value at exactly 00:00:00 shows as "05.03.2024", the same as a value that holds only a
    // date.
    if (dateTime.time() == QTime(0, 0)) {
        return ShortDateText(dateTime.date());
    }
    return dateTime.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

bool IsCardDate(const QString& text, const QString& dateSeparator) {
    if (text.isEmpty()) {
        return true;
    }
    if (text.size() != 10 || dateSeparator.size() != 1) {
        return false;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Index 2 and index 5 hold the separator, as in "05.03.2024".
        const bool ok = (i == 2 || i == 5) ? text[i] == dateSeparator[0] : IsAsciiDigit(text[i]);
        if (!ok) {
            return false;
        }
    }
    return true;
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
        // Non-digits are dropped and a separator follows the 2nd and 4th digit: "05032024" becomes
        // "05.03.2024". "5/3/2024" has only 6 digits and comes back unchanged, as does any text
        // with more than 8 digits.
        if (digits == 2 || digits == 4) {
            date.append(dateSeparator);
        }
    }
    return digits == 8 ? date : text;
}
