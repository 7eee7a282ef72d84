/*
 * Checks how a card template is placed on the words read from a page. AlignTemplate tries each
 * word as the anchor for each template point and shifts every point by the gap between that word's
 * centre and the anchored point. It then sums the pattern score of every word that takes a shifted
 * point. The highest sum wins, the earliest on ties, and its average is that sum divided by the
 * number of points. FillTemplate writes words into a GuestRecord from a chosen anchor, and
 * ReferenceAlign restates the search plainly so that AlignTemplate's results can be checked
 * against it.
 */
#include "core/guest_record.h"
#include "qstring_printer.h"
#include "reading/card_captions.h"
#include "reading/card_patterns.h"
#include "reading/card_templates.h"
#include "reading/template_alignment.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// The two-point template of the identity number and the surname below it.
SScanInfos TwoPointTemplate() {
    // Point A at (0,0) expects the identity number and point B at (6,42) a name; the record's keys
    // drop the "EDIT_" prefix, as the fill tests read "SOYADI" and "TCNO".
    return {{0, 0, QStringLiteral("EDIT_TCNO"), &IdNumberPattern},
            {6, 42, QStringLiteral("EDIT_SOYADI"), &NamePattern}};
}

Word WordAt(const char* text, int x1, int y1, int x2, int y2) {
    return {QString::fromUtf8(text), x1, y1, x2, y2};
}

TEST(AlignTemplate, KeepsTheFirstAnchorWhenALaterOneTies) {
    const Words words = {WordAt("12345678901", 150, 90, 250, 110), WordAt("ANKARA", 170, 135, 240, 150)};
    // W0's centre is (200,100), so anchoring it on A shifts every point by (200,100); both words
    // score 1, giving a sum of 2 and an average of 2/2.
    const AlignmentResult r = AlignTemplate(TwoPointTemplate(), words);
    // (W0, A) puts B at (206, 142) inside W1; (W1, B) finds the same 2.0 and must not replace it.
    EXPECT_DOUBLE_EQ(r.average, 1.0);
    EXPECT_EQ(r.wordIndex, 0);
    EXPECT_EQ(r.pointIndex, 0);
}

// A template placed so that a field's point falls on a printed caption ("İlçesi" beside the district)
// gives that field nothing, and the caption adds nothing to the placement's score.
TEST(AlignTemplate, ACaptionIsNeverAFieldsValue) {
    for (const auto& [text, caption] : {std::pair{"İlçesi", true},
                                        {"ILÇESİ:", true},
                                        {"Mahalle - Köy", true},
                                        {"- KÖY", true},
                                        {"Kan Grubu", true},
                                        {"Soyadı", true},
                                        {"ATAKUM", false},
                                        {"YENİMAHALLE", false},
                                        {"0 RH+", false}}) {
        EXPECT_EQ(IsCardCaption(QString::fromUtf8(text)), caption) << text;
    }
    const SScanInfos scanInfos = TwoPointTemplate();
    // W0 is centred on (0,0), so anchoring it on point 0 leaves B at (6,42), inside the caption's
    // box; only the identity number scores, so the average is 1/2.
    const Words words = {WordAt("12345678901", -10, -10, 10, 10), WordAt("Soyadı", 0, 35, 60, 50)};
    GuestRecord record;
    EditTexts others;
    FillTemplate(scanInfos, words, 0, 0, record, others);
    EXPECT_TRUE(record.text(QStringLiteral("SOYADI")).isEmpty());
    EXPECT_DOUBLE_EQ(AlignTemplate(scanInfos, words).average, 0.5);
}

TEST(AlignTemplate, TakesAPointOnlyStrictlyInsideTheWidenedBox) {
    // Anchor W0 on A puts B at (6, 42); W1 starts 10 units, then 9 units, right of it.
    const SScanInfos scanInfos = TwoPointTemplate();
    // The box is widened by 10 on each side and the point must lie strictly inside: at x1 = 16 the
    // widened edge is at 6, equal to the point's x, so it is not taken; at 15 it is.
    for (const auto& [x1, takes] : {std::pair{16, false}, std::pair{15, true}}) {
        const Words words = {WordAt("12345678901", -10, -10, 10, 10), WordAt("ANKARA", x1, 35, x1 + 60, 50)};
        GuestRecord record;
        EditTexts others;
        FillTemplate(scanInfos, words, 0, 0, record, others);
        EXPECT_EQ(record.text(QStringLiteral("SOYADI")), takes ? QStringLiteral("ANKARA") : QString()) << x1;
        EXPECT_EQ(WordTakesPoint(words[1], 6, 42), takes);
    }
    // The same on every side of the box.
    const Word w = WordAt("X", 100, 100, 200, 150);
    // The box 100..200 by 100..150 widens to the open range 90..210 by 90..160.
    EXPECT_TRUE(WordTakesPoint(w, 91, 125));
    EXPECT_FALSE(WordTakesPoint(w, 90, 125));
    EXPECT_TRUE(WordTakesPoint(w, 209, 125));
    EXPECT_FALSE(WordTakesPoint(w, 210, 125));
    EXPECT_TRUE(WordTakesPoint(w, 150, 91));
    EXPECT_FALSE(WordTakesPoint(w, 150, 90));
    EXPECT_TRUE(WordTakesPoint(w, 150, 159));
    EXPECT_FALSE(WordTakesPoint(w, 150, 160));
}

TEST(AlignTemplate, AnchorsASingleWordOnThePointItFitsBestAndFirstOnTies) {
    const SScanInfos scanInfos = CardFrontTemplate();
    struct Case {
        const char* text;
        int point;
    };
    const Case cases[] = {
        {"YILMAZ", 1}, // every name point fits equally; the first of them wins
        {"12.03.1985", 6}, {"A12", 7}, {"12345", 8}, {"12345678901", 0},
    };
    for (const Case& c : cases) {
        // The word is centred on (530,510) whichever point it anchors, so the chosen point is the
        // one whose pattern scores its text best.
        const AlignmentResult r = AlignTemplate(scanInfos, {WordAt(c.text, 500, 500, 560, 520)});
        EXPECT_EQ(r.wordIndex, 0) << c.text;
        EXPECT_EQ(r.pointIndex, c.point) << c.text;
    }
}

TEST(AlignTemplate, CountsEveryWordPointPair) {
    // One wide word covers both points and two words share one point: four pairs of score 1.
    const SScanInfos scanInfos = {{0, 0, QStringLiteral("EDIT_ADI"), &NamePattern},
                                  {40, 0, QStringLiteral("EDIT_SOYADI"), &NamePattern}};
    // Anchoring "ALI" on the first point leaves the points at (0,0) and (40,0): the wide word's
    // widened box takes both, "ALI" takes the first and "VELI" the second, so the sum is 4 and the
    // average 4/2 = 2.0; a space fits NamePattern, as "YENI MAHALLE" showed.
    const Words words = {WordAt("ALI VELI", -10, -10, 50, 10), WordAt("ALI", -5, -5, 5, 5),
                         WordAt("VELI", 30, -5, 50, 5)};
    const AlignmentResult r = AlignTemplate(scanInfos, words);
    EXPECT_DOUBLE_EQ(r.average, 2.0);
}

TEST(AlignTemplate, ReturnsZerosForAnEmptyListOrTemplate) {
    // With no words there is nothing to anchor, and with no points nothing to anchor on; both give
    // the zero result.
    for (const AlignmentResult& r :
         {AlignTemplate(CardFrontTemplate(), {}), AlignTemplate({}, {WordAt("ALI", 0, 0, 10, 10)})}) {
        EXPECT_EQ(r.average, 0.0);
        EXPECT_EQ(r.wordIndex, 0);
        EXPECT_EQ(r.pointIndex, 0);
    }
}

TEST(FillTemplate, LastWordWinsAPointAndAMissingFieldKeepsItsText) {
    GuestRecord record;
    EditTexts others;
    record.setText(QStringLiteral("SOYADI"), QStringLiteral("ESKİ"));
    record.setText(QStringLiteral("TCNO"), QStringLiteral("ESKİ"));
    const SScanInfos scanInfos = {{0, 0, QStringLiteral("EDIT_TCNO"), &IdNumberPattern},
                                  {0, 40, QStringLiteral("EDIT_ADI"), &NamePattern},
                                  {0, 80, QStringLiteral("EDIT_SOYADI"), &NamePattern}};
    const Words words = {WordAt("ALI", -20, 30, 20, 50), WordAt("AHMET", -20, 32, 20, 48),
                         WordAt("12345678901", -30, -5, 30, 5)};
    // Word 2, the identity number centred on (0,0), anchors point 0, so the points stay where they
    // are: both name words take (0,40) and the later one, AHMET, is written last; nothing takes
    // (0,80), so SOYADI keeps its earlier text.
    FillTemplate(scanInfos, words, 2, 0, record, others);
    EXPECT_EQ(record.text(QStringLiteral("TCNO")), QStringLiteral("12345678901"));
    EXPECT_EQ(record.text(QStringLiteral("ADI")), QStringLiteral("AHMET"));
    EXPECT_EQ(record.text(QStringLiteral("SOYADI")), QStringLiteral("ESKİ"));

    // Nothing is written when there are no words or no points.
    GuestRecord untouched;
    EditTexts noOthers;
    FillTemplate(scanInfos, {}, 0, 0, untouched, noOthers);
    FillTemplate({}, words, 0, 0, untouched, noOthers);
    EXPECT_TRUE(untouched.texts().isEmpty());
    EXPECT_TRUE(noOthers.isEmpty());
}

// The placement search exactly as the alignment is defined: every anchor against every pair, no
// shortcuts. The fast search must agree with it bit for bit.
AlignmentResult ReferenceAlign(const SScanInfos& scanInfos, const Words& words) {
    AlignmentResult result;
    // Starting below any possible sum means the first anchor wins even when it scores 0, and the
    // strict comparison below keeps the earliest anchor on ties.
    double best = -1.0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        for (std::size_t j = 0; j < scanInfos.size(); ++j) {
            // Centres use integer division, which truncates toward zero: a box from -5 to 0 has
            // its centre at -2.
            const int dx = (words[i].x1 + words[i].x2) / 2 - scanInfos[j].x;
            const int dy = (words[i].y1 + words[i].y2) / 2 - scanInfos[j].y;
            double sum = 0.0;
            for (const Word& w : words) {
                for (const SScanInfo& p : scanInfos) {
                    if (WordTakesPoint(w, p.x + dx, p.y + dy)) {
                        sum += PatternScore(*p.pattern, w.text);
                    }
                }
            }
            if (sum > best) {
                best = sum;
                // The average divides by the number of points, not by the pairs that scored, so it
                // can exceed 1.
                result = {sum / static_cast<double>(scanInfos.size()), static_cast<int>(i),
                          static_cast<int>(j)};
            }
        }
    }
    return result;
}

TEST(AlignTemplate, AgreesWithThePlainSearchOnCrowdedPages) {
    // Crowded, overlapping, negative and inverted boxes with a small vocabulary make ties and
    // multi-pair sums common, which is where a faster search could drift from the plain one.
    const QStringList vocabulary = {QStringLiteral("12345678901"),
                                    QStringLiteral("YILMAZ"),
                                    QStringLiteral("AYŞE"),
                                    QStringLiteral("12.03.1985"),
                                    QStringLiteral("A12"),
                                    QStringLiteral("1234"),
                                    QStringLiteral("12345"),
                                    QStringLiteral("0 RH+"),
                                    QStringLiteral("x"),
                                    QStringLiteral("T.C. KİMLİK"),
                                    QString()};
    const CardTemplates card = BuildCardTemplates();
    // A fixed seed makes every run build the same pages, so a failing round can be reproduced.
    std::mt19937 rng(20261216);
    for (int round = 0; round < 60; ++round) {
        // Pages grow from 1 to 119 words over a span from 60 to 945 units; positions may be
        // negative and sizes start at -5, so some boxes are inverted.
        const int count = 1 + round * 2;
        const int span = 60 + round * 15;
        std::uniform_int_distribution<int> pos(-span / 3, span);
        std::uniform_int_distribution<int> size(-5, 120);
        std::uniform_int_distribution<int> pick(0, static_cast<int>(vocabulary.size()) - 1);
        Words words;
        for (int k = 0; k < count; ++k) {
            const int x = pos(rng);
            const int y = pos(rng);
            words.push_back({vocabulary[pick(rng)], x, y, x + size(rng), y + size(rng) / 4});
        }
        // Rounds alternate between the front and the back template.
        const SScanInfos& scanInfos = round % 2 == 0 ? card.front : card.back;
        const AlignmentResult fast = AlignTemplate(scanInfos, words);
        const AlignmentResult plain = ReferenceAlign(scanInfos, words);
        // The averages are compared exactly, and the test stops at the first round that drifts.
        ASSERT_EQ(fast.average, plain.average) << "round " << round;
        ASSERT_EQ(fast.wordIndex, plain.wordIndex) << "round " << round;
        ASSERT_EQ(fast.pointIndex, plain.pointIndex) << "round " << round;
    }
}

TEST(AlignTemplate, AgreesWithThePlainSearchWhenOneBoxSpansTheWholePage) {
    // This box takes every shifted point under every placement, so its score joins every anchor's
    // sum.
    Words words = {WordAt("YILMAZ", -100000, -100000, 100000, 100000)};
    for (int k = 0; k < 30; ++k) {
        words.push_back(WordAt(k % 2 ? "ALI" : "12345", k * 37, k * 11, k * 37 + 50, k * 11 + 15));
    }
    const CardTemplates card = BuildCardTemplates();
    const AlignmentResult fast = AlignTemplate(card.front, words);
    const AlignmentResult plain = ReferenceAlign(card.front, words);
    EXPECT_EQ(fast.average, plain.average);
    EXPECT_EQ(fast.wordIndex, plain.wordIndex);
    EXPECT_EQ(fast.pointIndex, plain.pointIndex);
}

} // namespace
