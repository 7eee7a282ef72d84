/*
 * Checks three look-alike mappings for each character. LetterForDigit and DigitForLetter map
 * between digits and letters in the zone's typeface, and CardDigitForLetter maps letters to digits
 * in the card's typeface.
 */
#include "core/look_alike_characters.h"

#include <gtest/gtest.h>

namespace {

TEST(LookAlikeCharacters, EachTypefaceHasItsOwnTwins) {
    struct Case {
        char16_t given;
        char16_t letterInZone;
        char16_t digitInZone;
        char16_t digitOnCard;
    };
    // A character with no twin, such as '3', 'o' or '<', maps to itself in every column. 'Q'
    // becomes 0 in both typefaces, while D, U, L and T become digits in the zone only, and small
    // 'l' becomes 1 on the card only.
    const Case cases[] = {
        {u'0', u'O', u'0', u'0'},
        {u'1', u'I', u'1', u'1'},
        {u'2', u'Z', u'2', u'2'},
        {u'5', u'S', u'5', u'5'},
        {u'6', u'G', u'6', u'6'},
        {u'8', u'B', u'8', u'8'},
        {u'3', u'3', u'3', u'3'},
        {u'O', u'O', u'0', u'0'},
        {u'Q', u'Q', u'0', u'0'},
        {u'I', u'I', u'1', u'1'},
        {u'Z', u'Z', u'2', u'2'},
        {u'S', u'S', u'5', u'5'},
        {u'G', u'G', u'6', u'6'},
        {u'B', u'B', u'8', u'8'},
        // The zone's typeface only: the card prints "TC" before its number.
        {u'D', u'D', u'0', u'D'},
        {u'U', u'U', u'0', u'U'},
        {u'L', u'L', u'1', u'L'},
        {u'T', u'T', u'1', u'T'},
        // The card's small l; the zone has no small letters.
        {u'l', u'l', u'l', u'1'},
        {u'o', u'o', u'o', u'o'},
        {u'<', u'<', u'<', u'<'},
    };
    for (const Case& c : cases) {
        const QChar given(c.given);
        EXPECT_EQ(LetterForDigit(given), QChar(c.letterInZone)) << char(c.given);
        EXPECT_EQ(DigitForLetter(given), QChar(c.digitInZone)) << char(c.given);
        EXPECT_EQ(CardDigitForLetter(given), QChar(c.digitOnCard)) << char(c.given);
    }
}

} // namespace
