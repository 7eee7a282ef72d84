/*
 * Only ASCII 0 to 9 count, so other Unicode digits fail.
 */
#include "reading/field_rules.h"

#include <algorithm>

bool IsAllDigits(const QString& text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}
