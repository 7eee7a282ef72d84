/*
 * Runs IsValidIdentityNumber over the shared case table, so this rule and the other checks agree.
 */
#include "core/identity_number.h"
#include "core/identity_number_cases.h"

#include <gtest/gtest.h>

namespace {

TEST(IdentityNumber, BothCheckDigitsAndNoLeadingZero) {
    for (const IdentityNumberCase& c : kIdentityNumberCases) {
        EXPECT_EQ(IsValidIdentityNumber(QString::fromUtf8(c.text)), c.valid) << c.text;
    }
}

} // namespace
