#include "reading/field_rules.h"

#include <algorithm>

namespace {

bool IsAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

bool IsAllDigits(const QString& text) {
    return std::all_of(text.begin(), text.end(), IsAsciiDigit);
}

bool IsCardDate(const QString& text, const QString& dateSeparator) {
    if (text.isEmpty()) {
        return true;
    }
    if (text.size() != 10 || dateSeparator.size() != 1) {
        return false;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool ok = (i == 2 || i == 5) ? text[i] == dateSeparator[0] : IsAsciiDigit(text[i]);
        if (!ok) {
            return false;
        }
    }
    return true;
}

bool IsValidIdNumber(const QString& text) {
    if (text.size() != 11 || !IsAllDigits(text)) {
        return false;
    }
    int sum = 0;
    for (qsizetype i = 0; i < 10; ++i) {
        sum += text[i].unicode() - u'0';
    }
    return sum % 10 == text[10].unicode() - u'0';
}
