#pragma once

#include "ocr/word.h"

#include <QChar>
#include <QString>
#include <optional>

// The visual zone: the document number and the dates printed on the page beside the machine-readable zone.
// The zone's check digits judge both readings.

// A value printed on the page (zone lines left out) that passes checkDigit and differs from the zone's
// reading of the field in at most two places: for a document number, a word of the field's length once the
// zone's fillers are dropped; for a date (zoneValue YYMMDD), a printed date as DD.MM.YYYY, DD/MM/YYYY,
// DD-MM-YY or day, month (number or English abbreviation) and year in one word or three. Comes back in the
// zone's form (fillers kept, dates as YYMMDD). None when no printed value or more than one distinct one
// qualifies.
std::optional<QString> PrintedValuePassing(const Words& words, const QString& zoneValue, QChar checkDigit,
                                           bool date);
