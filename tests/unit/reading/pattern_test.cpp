/*
 * Checks how a pattern grades a text: PatternDistance counts the edits between a text and a
 * pattern's sequence of character classes, and PatternScore turns that count into a grade relative
 * to the text's own length. The expected scores follow ((length − distance) / length)², floored at
 * zero, so a text no longer than its distance scores 0, and an empty text scores 0 whatever its
 * distance. CharInClass is checked on its own, showing that the classes hold only plain ASCII
 * characters.
 */
#include "qstring_printer.h"
#include "reading/card_patterns.h"
#include "reading/pattern.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: the pattern under test, the text it reads, and the edit count and score
// expected for that pair.
struct ScoreCase {
    const char* label;
    const Pattern* pattern;
    QString text;
    int distance;
    double score;
};

// A fixed-length pattern of three positions; a text of another length pays one edit per missing or
// extra position, so "12" scores (1/2)² and "A123" scores (3/4)².
constexpr Pattern kLetterTwoDigits = MakeStaticPattern({ClassUpper, ClassDigit, ClassDigit});
// A dynamic pattern built from a bare mask; under mask 55 the '+' in "0 RH+" costs one edit, so
// five characters with one edit score (4/5)² = 0.64.
constexpr Pattern kMask55 = MakeDynamicPattern(55);

TEST(PatternScore, GradesTextsRelativeToTheirOwnLength) {
    // Worked example: "TC12345678901" has 13 characters and needs two edits against eleven digits,
    // so it scores (11/13)² = 121/169; five digits need six insertions, more than their own
    // length, so they score 0.
    const ScoreCase cases[] = {
        {"eleven digits", &IdNumberPattern, QStringLiteral("12345678901"), 0, 1.0},
        {"lower-case l among digits", &IdNumberPattern, QStringLiteral("1234l678901"), 1, 100.0 / 121},
        {"capital S among digits", &IdNumberPattern, QStringLiteral("12345678S01"), 1, 100.0 / 121},
        {"twelve digits", &IdNumberPattern, QStringLiteral("123456789012"), 1, 121.0 / 144},
        {"TC before eleven digits", &IdNumberPattern, QStringLiteral("TC12345678901"), 2, 121.0 / 169},
        {"five digits", &IdNumberPattern, QStringLiteral("12345"), 6, 0.0},
        {"dotted date", &DatePattern, QStringLiteral("12.03.1985"), 0, 1.0},
        {"slashed date", &DatePattern, QStringLiteral("12/03/1985"), 2, 0.64},
        {"date without dots", &DatePattern, QStringLiteral("12031985"), 2, 0.5625},
        {"two-digit year", &DatePattern, QStringLiteral("12.03.85"), 2, 0.5625},
        {"A12", &kLetterTwoDigits, QStringLiteral("A12"), 0, 1.0},
        {"a12", &kLetterTwoDigits, QStringLiteral("a12"), 1, 4.0 / 9},
        {"A123", &kLetterTwoDigits, QStringLiteral("A123"), 1, 0.5625},
        {"12", &kLetterTwoDigits, QStringLiteral("12"), 1, 0.25},
        {"ANKARA", &NamePattern, QStringLiteral("ANKARA"), 0, 1.0},
        {"YENI MAHALLE", &NamePattern, QStringLiteral("YENI MAHALLE"), 0, 1.0},
        {"ISTANBUL", &NamePattern, QStringLiteral("ISTANBUL"), 0, 1.0},
        {"dotted capital I", &NamePattern, QStringLiteral("İSTANBUL"), 1, 49.0 / 64},
        {"Ç belongs to no class", &NamePattern, QStringLiteral("ÇORUM"), 1, 0.64},
        {"lower case", &NamePattern, QStringLiteral("Ankara"), 5, 1.0 / 36},
        {"plus belongs to no class", &kMask55, QStringLiteral("0 RH+"), 1, 0.64},
        {"empty text", &IdNumberPattern, QString(), 11, 0.0},
        {"empty text, dynamic", &NamePattern, QString(), 0, 0.0},
    };
    for (const ScoreCase& c : cases) {
        // Both expectations share one loop, so the trace names the row that failed.
        SCOPED_TRACE(c.label);
        EXPECT_EQ(PatternDistance(*c.pattern, c.text), c.distance);
        EXPECT_DOUBLE_EQ(PatternScore(*c.pattern, c.text), c.score);
    }
}

// Turkish letters such as ı, ş, İ and Ğ fall outside every class, a tab is not a space, mask 0
// accepts nothing, and a mask that joins two classes accepts the characters of either.
TEST(CharInClass, AcceptsOnlyTheListedAsciiCharacters) {
    struct Case {
        std::int32_t mask;
        QChar c;
        bool in;
    };
    const Case cases[] = {
        {ClassDigit, QLatin1Char('0'), true},
        {ClassDigit, QLatin1Char('9'), true},
        {ClassDigit, QLatin1Char('/'), false},
        {ClassDigit, QLatin1Char(':'), false},
        {ClassLower, QLatin1Char('a'), true},
        {ClassLower, QLatin1Char('z'), true},
        {ClassLower, QChar(u'ı'), false},
        {ClassLower, QChar(u'ş'), false},
        {ClassUpper, QLatin1Char('Z'), true},
        {ClassUpper, QChar(u'İ'), false},
        {ClassUpper, QChar(u'Ğ'), false},
        {ClassUpper, QLatin1Char('a'), false},
        {ClassDot, QLatin1Char('.'), true},
        {ClassDot, QLatin1Char(','), false},
        {ClassSpace, QLatin1Char(' '), true},
        {ClassSpace, QLatin1Char('\t'), false},
        {ClassFiller, QLatin1Char('<'), true},
        {ClassFiller, QLatin1Char('>'), false},
        {0, QLatin1Char('A'), false},
        {63, QLatin1Char('+'), false},
        {ClassDigit | ClassFiller, QLatin1Char('<'), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharInClass(c.mask, c.c), c.in)
            << "mask " << c.mask << " char U+" << std::hex << static_cast<int>(c.c.unicode());
    }
}

} // namespace
