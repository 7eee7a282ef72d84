/*
 * Checks the form of an identity number and both of its check digits. d holds the eleven digit
 * values once every character is known to be an ASCII digit.
 */
#include "core/identity_number.h"

#include <array>

bool IsValidIdentityNumber(const QString& text) {
    if (text.size() != 11 || text[0] == QLatin1Char('0')) {
        return false;
    }
    std::array<int, 11> d{};
    for (qsizetype i = 0; i < 11; ++i) {
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9')) {
            return false;
        }
        d[static_cast<std::size_t>(i)] = text[i].unicode() - u'0';
    }
    const int odd = d[0] + d[2] + d[4] + d[6] + d[8];
    const int even = d[1] + d[3] + d[5] + d[7];
    // Adding 10 before the last modulo keeps a negative remainder in 0..9. For example, odd 1 and
    // even 9 give -2 % 10 = -2, and (-2 + 10) % 10 = 8.
    const int tenth = ((odd * 7 - even) % 10 + 10) % 10;
    int firstTen = 0;
    for (std::size_t i = 0; i < 10; ++i) {
        firstTen += d[i];
    }
    return d[9] == tenth && d[10] == firstTen % 10;
}
