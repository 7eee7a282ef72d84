#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// Dates as the front desk types and reads them: the Turkish short date dd.MM.yyyy, with the time
// of day when there is one.

// Invalid when the text is not a date.
QDateTime ParseShortDate(const QString& text);
// A stored date-time value, whatever form the database driver delivers it in; invalid when empty.
QDateTime DateTimeOfValue(const QVariant& value);
// The text an edit shows for a stored date-time: the date, and the time when it is not midnight.
QString DateTextOfValue(const QVariant& value);
