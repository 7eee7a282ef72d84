#pragma once

#include <QDate>
#include <QString>

// Pieces of a machine-readable zone. Positions are 1-based and inclusive, as the definitions file
// writes them.

// last - first + 1 characters of the line from position first; a first below 1 counts from the first
// character, a range past the end is cut short, a count of 0 or less gives an empty text.
QString MrzRange(const QString& line, int first, int last);

// MrzRange without the filler "<" and without leading "_".
QString CutMrzField(const QString& line, int first, int last);

struct MrzName {
    QString givenNames;
    QString surname;
};

// The surname keeps its trailing blanks; the given names are trimmed.
MrzName SplitMrzName(const QString& text);

// Birth dates never lie in the future, so their century follows from today; expiry dates lie at most
// some decades ahead and fall back to the 1900s only from year digits 70 on.
enum class MrzDateKind { Birth, Expiry };

// YYMMDD as day, separator, month, separator, four-digit year. Empty for an empty text.
QString MrzDateToText(const QString& yymmdd, MrzDateKind kind, const QString& separator,
                      const QDate& today = QDate::currentDate());

// Where a definition puts a field: zone line, first and last position.
struct MrzFieldRange {
    int line = 1;
    int first = 0;
    int last = 0;
};

// "line,first,last". Only the first character is the line number, so "12,1,5" is line 1; any part
// that is not a number counts as 1 for the line and 0 for the positions.
MrzFieldRange ParseMrzFieldRange(const QString& value);

enum class MrzCheck { Holds, Fails, NotChecked };

// Checks the field MrzRange(line, first, last) against the character right after it by ICAO 9303
// (weights 7, 3, 1; "<" counts 0, A to Z count 10 to 35). A field that the line
// does not reach is not checked. A document number whose check position holds "<" continues in the optional
// data (the long-number form) and is not checked either.
MrzCheck CheckMrzField(const QString& line, int first, int last, bool documentNumber);
