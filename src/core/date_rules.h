#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// Dates as the front desk types and reads them: the Turkish short date dd.MM.yyyy, with the time
// of day when there is one; and the card's printed dates, whose separator the site chooses.

// The short date of a day: dd.MM.yyyy.
QString ShortDateText(const QDate& date);
// Invalid when the text is not a date.
QDateTime ParseShortDate(const QString& text);
// A stored date-time value, whatever form the database driver delivers it in; invalid when empty.
QDateTime DateTimeOfValue(const QVariant& value);
// The text an edit shows for a stored date-time: the date, and the time when it is not midnight.
QString DateTextOfValue(const QVariant& value);

// A card date's shape only: ten characters, the separator at the 3rd and 6th, digits elsewhere; an
// empty text is fine. Day and month values are not judged. A separator of other than one character
// accepts no date.
bool IsCardDate(const QString& text, const QString& dateSeparator);
// Eight digits become day, month and year joined by the separator; any other text comes back
// unchanged.
QString FormatCardDate(const QString& text, const QString& dateSeparator);
