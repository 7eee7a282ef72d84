/*
 * Reads day.month.year text typed on the screens into QDateTime, reads database values of any
 * stored form as dates, and turns them back into display text.
 */
#include "records/date_text.h"

#include <QStringList>

QDateTime ParseShortDate(const QString& text) {
    static const QStringList withTime = {QStringLiteral("d.M.yyyy H:mm:ss"), QStringLiteral("d.M.yyyy H:mm")};
    const QString trimmed = text.trimmed();
    // The date alone is tried first and gives midnight; then d.M.yyyy with seconds, then without
    // them. Text matching none of these gives an invalid QDateTime.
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
    // Text is tried as ISO with milliseconds, then plain ISO, then space-separated yyyy-MM-dd
    // HH:mm:ss; text none of them reads stays invalid.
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
        // A value that is not a date is shown as its own text; null gives an empty string.
        return value.isNull() ? QString() : value.toString();
    }
    // A time of exactly 00:00:00 is shown as a date alone, the same as a value stored without a
    // time.
    if (dateTime.time() == QTime(0, 0)) {
        return dateTime.toString(QStringLiteral("dd.MM.yyyy"));
    }
    return dateTime.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}
