// AlignTemplate against the plain every-anchor-times-every-pair search, on pages of 50, 200 and 800
// words, with both card templates. Prints the time per alignment and the ratio plain / fast, and
// checks that both give the same score and anchor.
//   alignment_bench [SECONDS_PER_MEASUREMENT]
#include "reading/card_patterns.h"
#include "reading/card_templates.h"
#include "reading/template_alignment.h"

#include <QStringList>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;

// Brute-force reference for AlignTemplate. Each word i is tried as the anchor for each template
// point j: the shift (dx, dy) moves point j onto the centre of word i. For that shift it sums
// PatternScore over every word and shifted point the word takes. The cost grows with (words ×
// points)², so the 800-word page is the slow case. With no words or no points the loops never run
// and a default result is returned. The average is the best sum divided by the number of points.
AlignmentResult PlainAlign(const SScanInfos& scanInfos, const Words& words) {
    AlignmentResult result;
    double best = -1.0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        for (std::size_t j = 0; j < scanInfos.size(); ++j) {
            // Integer centre of the word's box minus the point: a word from x 100 to 140 has
            // centre 120, so a point at x 20 gives dx 100.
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
            // Strict greater-than keeps the first (i, j) in word-major order among equal sums.
            // main compares both indices, so the tie rule matters as much as the score.
            if (sum > best) {
                best = sum;
                result = {sum / static_cast<double>(scanInfos.size()), static_cast<int>(i),
                          static_cast<int>(j)};
            }
        }
    }
    return result;
}

// An A4 page at 150 units per inch: the card's words at their places, the rest of the page filled
// with words of the same kinds at random places.
Words Page(const SScanInfos& card, int count, unsigned seed) {
    static const QStringList vocabulary = {
        QStringLiteral("12345678905"), QStringLiteral("YILMAZ"),     QStringLiteral("MEHMET ALİ"),
        QStringLiteral("AYŞE"),        QStringLiteral("12.03.1985"), QStringLiteral("A12"),
        QStringLiteral("12345"),       QStringLiteral("0012"),       QStringLiteral("0 RH+"),
        QStringLiteral("Soyadı"),      QStringLiteral("T.C."),       QStringLiteral("İSTANBUL")};
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> x(0, 1240);
    std::uniform_int_distribution<int> y(0, 1754);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(vocabulary.size()) - 1);
    Words words;
    auto add = [&words](const QString& text, int cx, int cy) {
        // Half-width is 4 units per character and height is 20: "A12" at (500, 600) gets the box
        // 488..512 by 590..610.
        const int half = 4 * static_cast<int>(text.size());
        words.push_back({text, cx - half, cy - 10, cx + half, cy + 10});
    };
    for (const SScanInfo& p : card) {
        // The card's words sit at the template points shifted by (400, 500), so the expected
        // offset is known. Their texts are drawn at random from the vocabulary and are not matched
        // to each point's pattern.
        add(vocabulary[pick(rng)], p.x + 400, p.y + 500);
    }
    // When count is below the number of template points, no filler is added and the page keeps one
    // word per point.
    while (static_cast<int>(words.size()) < count) {
        add(vocabulary[pick(rng)], x(rng), y(rng));
    }
    // Shuffling spreads the card's words through the list, so the anchor's wordIndex is not simply
    // one of the first entries.
    std::shuffle(words.begin(), words.end(), rng);
    return words;
}

// f runs at least once, so a zero or negative budget still gives one timed call. The result is the
// mean wall time per call.
template <typename F> double SecondsPerCall(F&& f, double budget) {
    int calls = 0;
    const auto start = Clock::now();
    double elapsed = 0;
    do {
        f();
        ++calls;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < budget);
    return elapsed / calls;
}

} // namespace

int main(int argc, char** argv) {
    // atof gives 0 for text that is not a number, which leaves one call per measurement.
    const double budget = argc > 1 ? std::atof(argv[1]) : 0.5;
    const CardTemplates templates = BuildCardTemplates();
    const std::pair<const char*, const SScanInfos*> cards[] = {{"front", &templates.front},
                                                               {"back", &templates.back}};
    std::printf("%-6s %6s %12s %12s %9s  %s\n", "side", "words", "fast ms", "plain ms", "plain/fast", "same");
    bool allSame = true;
    for (int count : {50, 200, 800}) {
        for (const auto& [side, card] : cards) {
            // The seed depends only on count, so the front and back pages of one size share their
            // random sequence but are laid out over different templates.
            const Words words = Page(*card, count, 7u + static_cast<unsigned>(count));
            const AlignmentResult fast = AlignTemplate(*card, words);
            const AlignmentResult plain = PlainAlign(*card, words);
            // Exact comparison of the double average and both indices. Any difference prints NO
            // and makes the exit code 1.
            const bool same = fast.average == plain.average && fast.wordIndex == plain.wordIndex &&
                              fast.pointIndex == plain.pointIndex;
            allSame = allSame && same;
            // Timing comes after the check. The results are discarded and only the time per call
            // is kept.
            const double fastSeconds = SecondsPerCall([&] { (void)AlignTemplate(*card, words); }, budget);
            const double plainSeconds = SecondsPerCall([&] { (void)PlainAlign(*card, words); }, budget);
            std::printf("%-6s %6d %12.3f %12.3f %9.1f  %s\n", side, count, fastSeconds * 1e3,
                        plainSeconds * 1e3, plainSeconds / fastSeconds, same ? "yes" : "NO");
        }
    }
    return allSame ? 0 : 1;
}
