/*
 * Tests the word list steps in pipeline order. ToGrid scales pixel coordinates by 150/resolution
 * and fills in a zero resolution. CollectRawWords turns an OcrPage's text and table blocks into
 * Words whose boxes span their character boxes. SortRawWords orders them by row with tolerances,
 * JoinIntoWordList merges neighbours on one line into phrases appended to an output list, and
 * WordListing prints the list. W, Texts and Paragraph build inputs and read results.
 */
#include "ocr/word_list.h"
#include "qt_print.h"

#include <array>
#include <gtest/gtest.h>

namespace {

Word W(const char* text, int x1, int y1, int x2, int y2) {
    return Word{QString::fromUtf8(text), x1, y1, x2, y2};
}

QStringList Texts(const Words& words) {
    QStringList out;
    for (const Word& w : words)
        out << w.text;
    return out;
}

// Each word stores its text and the index in the shared chars list where its boxes begin.
OcrParagraph Paragraph(std::initializer_list<std::pair<const char*, std::vector<OcrCharBox>>> words) {
    OcrParagraph p;
    for (const auto& [text, boxes] : words) {
        p.words.push_back({QString::fromUtf8(text), static_cast<int>(p.chars.size())});
        p.chars.insert(p.chars.end(), boxes.begin(), boxes.end());
    }
    return p;
}

// The cases fit pixels * 150 / resolution rounded half to even: 801 at 300 is 400.5 and gives 400,
// 451 gives 225.5 and 226, 1 gives 0.5 and 0, and 3 gives 1.5 and 2.
TEST(ToGrid, RoundsHalfwayToEvenAndDefaultsUnknownResolution) {
    struct Case {
        int pixels, resolution, expected, resolutionAfter;
    } cases[] = {
        {801, 300, 400, 300},                                         // 400.5
        {451, 300, 226, 300},                                         // 225.5
        {600, 300, 300, 300}, {400, 300, 200, 300}, {1, 300, 0, 300}, // 0.5
        {3, 300, 2, 300},                                             // 1.5
        {100, 200, 75, 200},  {77, 0, 77, 150},     {5000, 300, 2500, 300},
    };
    for (const Case& c : cases) {
        int resolution = c.resolution;
        // The resolution is passed by reference: a zero comes back as 150, so 77 pixels stay 77.
        EXPECT_EQ(ToGrid(c.pixels, resolution), c.expected) << c.pixels << " at " << c.resolution;
        EXPECT_EQ(resolution, c.resolutionAfter);
    }
}

// The box takes the least x1 and y1 (600, 400) and the greatest x2 and y2 (801, 451) of the two
// characters; at 300 these become 300, 200, 400.5 rounded to 400, and 225.5 rounded to 226.
TEST(CollectRawWords, BoxSpansCharactersAndConvertsToGrid) {
    OcrPage page;
    page.blocks.push_back(
        {OcrBlockType::Text, {Paragraph({{"AB", {{600, 400, 700, 451}, {700, 410, 801, 440}}}})}, {}});
    int resolution = 300;
    const Words raw = CollectRawWords(page, resolution);
    ASSERT_EQ(raw.size(), 1u);
    EXPECT_EQ(raw[0].text, "AB");
    EXPECT_EQ(raw[0].x1, 300);
    EXPECT_EQ(raw[0].y1, 200);
    EXPECT_EQ(raw[0].x2, 400);
    EXPECT_EQ(raw[0].y2, 226);
}

TEST(CollectRawWords, UnreadableCharacterLendsTheLastGoodBoxOfItsParagraph) {
    const OcrCharBox unknown{1, 1, 9999, 9999, false};
    OcrPage page;
    // "CD"'s first character cannot be read: it takes the box of "B", the last good one before it.
    // The paragraph's first character has nothing before it and takes the zero box.
    page.blocks.push_back(
        {OcrBlockType::Text,
         {Paragraph({{"AB", {{10, 20, 30, 40}, {30, 20, 50, 42}}}, {"CD", {unknown, {200, 22, 220, 40}}}}),
          Paragraph({{"E", {unknown}}})},
         {}});
    int resolution = 150;
    const Words raw = CollectRawWords(page, resolution);
    ASSERT_EQ(raw.size(), 3u);
    // At resolution 150 nothing is scaled: "CD" spans B's box (30, 20, 50, 42) and (200, 22, 220,
    // 40), giving 30, 20, 220, 42.
    EXPECT_EQ((std::array{raw[1].x1, raw[1].y1, raw[1].x2, raw[1].y2}), (std::array{30, 20, 220, 42}));
    EXPECT_EQ((std::array{raw[2].x1, raw[2].y1, raw[2].x2, raw[2].y2}), (std::array{0, 0, 0, 0}));
}

// With no characters the box keeps its starting values, 5000 for x1 and y1 and 0 for x2 and y2, so
// x1 exceeds x2.
TEST(CollectRawWords, EmptyWordKeepsTheStartBox) {
    OcrPage page;
    page.blocks.push_back({OcrBlockType::Text, {Paragraph({{"", {}}})}, {}});
    int resolution = 150;
    const Words raw = CollectRawWords(page, resolution);
    ASSERT_EQ(raw.size(), 1u);
    EXPECT_EQ((std::array{raw[0].x1, raw[0].y1, raw[0].x2, raw[0].y2}), (std::array{5000, 5000, 0, 0}));
}

// Words keep block order, and a table contributes each cell's paragraphs in order; the Other block
// gives nothing.
TEST(CollectRawWords, TablesCountAndOtherBlocksDoNot) {
    OcrPage page;
    page.blocks.push_back({OcrBlockType::Text, {Paragraph({{"a", {{0, 0, 1, 1}}}})}, {}});
    page.blocks.push_back({OcrBlockType::Other, {Paragraph({{"picture", {}}})}, {}});
    page.blocks.push_back(
        {OcrBlockType::Table,
         {},
         {{Paragraph({{"cell1", {}}})}, {Paragraph({{"cell2", {}}}), Paragraph({{"cell3", {}}})}}});
    page.blocks.push_back({OcrBlockType::Text, {Paragraph({{"z", {}}})}, {}});
    int resolution = 300;
    EXPECT_EQ(Texts(CollectRawWords(page, resolution)), (QStringList{"a", "cell1", "cell2", "cell3", "z"}));
}

// The cases show the rule: a word whose top is 16 or more above another comes first whatever its
// x. Otherwise it comes first only if its x1 is below the other's x1 + 5, so 104 against 100 leads
// and 105 does not, and 500 against 0 with tops 15 apart falls behind.
TEST(SortRawWords, RowsByTopWithTolerances) {
    struct Case {
        const char* what;
        Words in;
        QStringList expected;
    } cases[] = {
        {"16 above comes first whatever x", {W("b", 0, 100, 10, 110), W("a", 500, 84, 510, 94)}, {"a", "b"}},
        {"15 above is not a clear row above",
         {W("b", 0, 100, 10, 110), W("a", 500, 85, 510, 95)},
         {"b", "a"}},
        {"14 above and x1 < other + 5", {W("b", 100, 100, 110, 110), W("a", 104, 86, 110, 96)}, {"a", "b"}},
        {"14 above and x1 = other + 5", {W("b", 100, 100, 110, 110), W("a", 105, 86, 110, 96)}, {"b", "a"}},
        {"same row left to right",
         {W("c", 300, 10, 1, 1), W("a", 100, 12, 1, 1), W("b", 200, 8, 1, 1)},
         {"a", "b", "c"}},
        {"two lines 10 apart starting in one column keep top to bottom",
         {W("a", 100, 0, 1, 1), W("b", 102, 10, 1, 1), W("c", 98, 20, 1, 1)},
         {"a", "b", "c"}},
        {"rows then columns",
         {W("d", 200, 60, 1, 1), W("b", 200, 0, 1, 1), W("c", 10, 58, 1, 1), W("a", 10, 3, 1, 1)},
         {"a", "b", "c", "d"}},
    };
    for (Case& c : cases) {
        SortRawWords(c.in);
        EXPECT_EQ(Texts(c.in), c.expected) << c.what;
    }
}

TEST(SortRawWords, ExchangesAtOnceSoLaterComparisonsUseTheNewWord) {
    // Within the 5-unit tolerance each later word "comes before" the one at i, so every comparison
    // exchanges and the row ends reversed; a stable sort by (row, x) would keep a, b, c.
    Words words{W("a", 10, 0, 1, 1), W("b", 12, 0, 1, 1), W("c", 14, 0, 1, 1)};
    SortRawWords(words);
    EXPECT_EQ(Texts(words), (QStringList{"c", "b", "a"}));
}

// Joining needs tops and bottoms each under 10 apart, and the next word's x1 minus the phrase's x2
// above -30 and below 30. In the chain case A and B form the box 0..200, 10..32; C at 225 is then
// 25 past the phrase's right edge and 8 below its top, so it joins.
TEST(JoinIntoWordList, JoinsNeighboursOfOneLineByThresholds) {
    struct Case {
        const char* what;
        Words raw;
        QStringList expected;
    } cases[] = {
        {"gap 29 joins", {W("A", 0, 10, 100, 30), W("B", 129, 10, 200, 30)}, {"A B"}},
        {"gap 30 stays apart", {W("A", 0, 10, 100, 30), W("B", 130, 10, 200, 30)}, {"A", "B"}},
        {"overlap by less than 30 joins", {W("A", 0, 10, 100, 30), W("B", 71, 10, 200, 30)}, {"A B"}},
        {"overlap by 30 stays apart", {W("A", 0, 10, 100, 30), W("B", 70, 10, 200, 30)}, {"A", "B"}},
        {"tops 9 apart join", {W("A", 0, 10, 100, 30), W("B", 105, 19, 200, 30)}, {"A B"}},
        {"tops 10 apart never join", {W("A", 0, 10, 100, 30), W("B", 100, 20, 200, 30)}, {"A", "B"}},
        {"bottoms 10 apart never join", {W("A", 0, 10, 100, 30), W("B", 100, 10, 200, 40)}, {"A", "B"}},
        {"chain compares with the grown phrase",
         {W("A", 0, 10, 100, 30), W("B", 110, 12, 200, 32), W("C", 225, 18, 300, 38)},
         {"A B C"}},
    };
    for (const Case& c : cases) {
        Words words;
        // A non-empty input returns true.
        EXPECT_TRUE(JoinIntoWordList(c.raw, words));
        EXPECT_EQ(Texts(words), c.expected) << c.what;
    }
}

// The phrase's text is joined with one space; its box spans 10 to 200 and the least top and
// greatest bottom, 8 and 34.
TEST(JoinIntoWordList, JoinedPhraseKeepsLeftAndWidensVertically) {
    Words words;
    JoinIntoWordList({W("ALİ", 10, 12, 100, 30), W("RIZA", 120, 8, 200, 34)}, words);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].text, "ALİ RIZA");
    EXPECT_EQ((std::array{words[0].x1, words[0].y1, words[0].x2, words[0].y2}), (std::array{10, 8, 200, 34}));

    // A word read inside the last one's box never turns the phrase's box inside out.
    words.clear();
    // "-" starts 22 before KÖY ends, an overlap under 30, so it joins; the box spans x 90..112 and
    // y 12..30.
    JoinIntoWordList({W("KÖY", 100, 12, 112, 30), W("-", 90, 14, 98, 28)}, words);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ((std::array{words[0].x1, words[0].y1, words[0].x2, words[0].y2}),
              (std::array{90, 12, 112, 30}));
}

TEST(JoinIntoWordList, AppendsWithoutJoiningAcrossCallsAndIgnoresEmptyPages) {
    const Words page{W("A", 0, 10, 100, 30), W("B", 110, 10, 200, 30)};
    Words words;
    ASSERT_TRUE(JoinIntoWordList(page, words));
    // The second call's first word would join by position, but it always starts a new entry.
    ASSERT_TRUE(JoinIntoWordList({W("C", 205, 10, 300, 30)}, words));
    EXPECT_EQ(Texts(words), (QStringList{"A B", "C"}));
    // An empty input returns false and leaves the list unchanged.
    EXPECT_FALSE(JoinIntoWordList({}, words));
    EXPECT_EQ(words.size(), 2u);
}

// Entries are numbered from 1 with the box in brackets, negative coordinates printed as they are;
// a blank line separates entries, and a line of hashes closes the list.
TEST(WordListing, NumbersBoxesAndClosingLine) {
    EXPECT_EQ(WordListing({W("NÜFUS", 1, 2, 3, 4), W("A B", -5, 0, 10, 20)}),
              QStringLiteral("1. NÜFUS\n[1 2 3 4]\n\n2. A B\n[-5 0 10 20]\n\n###############"));
}

} // namespace
