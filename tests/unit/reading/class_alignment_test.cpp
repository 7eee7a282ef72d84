/*
 * Tests AlignToClasses, which fits noisy text to a pattern of character classes, giving one output
 * character per pattern character and "_" where no text character fits.
 */
#include "qstring_printer.h"
#include "reading/class_alignment.h"

#include <gtest/gtest.h>

namespace {

TEST(AlignToClasses, CutsALetterAndTwoDigitsOutOfNoisyText) {
    struct Case {
        QString text;
        QString expected;
    };
    // With "DBB", surplus text is dropped from the front, so "A123" keeps its last two digits as
    // "A23". A slot with no fitting character is filled in place, so "A1" becomes "A_1" and not
    // "A1_".
    const Case cases[] = {
        {QStringLiteral("A12"), QStringLiteral("A12")},
        {QStringLiteral("A 12"), QStringLiteral("A12")},
        {QStringLiteral("SERI A12"), QStringLiteral("A12")}, // leading text costs nothing
        {QStringLiteral("A12X"), QStringLiteral("A12")},
        {QStringLiteral("A1 2"), QStringLiteral("A12")},
        {QStringLiteral("AB12"), QStringLiteral("B12")},
        {QStringLiteral("412"), QStringLiteral("412")}, // an incompatible pair still aligns
        {QStringLiteral("A1"), QStringLiteral("A_1")},
        {QStringLiteral("12"), QStringLiteral("_12")},
        {QStringLiteral("A123"), QStringLiteral("A23")},
        {QString(), QStringLiteral("___")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AlignToClasses(QStringLiteral("DBB"), c.text), c.expected) << c.text.toStdString();
    }
}

TEST(AlignToClasses, ReadsClassBitsFromTheCharacterCode) {
    // "E" (69) holds bits 4 and 1: capitals and "<"; "F" (70) holds 4 and 2: capitals and digits.
    EXPECT_EQ(AlignToClasses(QStringLiteral("EE"), QStringLiteral("x<A")), QStringLiteral("<A"));
    EXPECT_EQ(AlignToClasses(QStringLiteral("FF"), QStringLiteral("..9Z")), QStringLiteral("9Z"));
    // An empty pattern yields empty output whatever the text.
    EXPECT_EQ(AlignToClasses(QString(), QStringLiteral("A12")), QString());
}

} // namespace
