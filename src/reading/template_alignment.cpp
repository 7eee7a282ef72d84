#include "reading/template_alignment.h"

#include "core/edit_names.h"
#include "core/guest_record.h"
#include "core/kimlik_columns.h"
#include "reading/card_captions.h"
#include "reading/word_grid.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

struct Offset {
    int dx;
    int dy;
};

Offset PlaceBy(const SScanInfos& scanInfos, const Words& words, std::size_t wordIndex,
               std::size_t pointIndex) {
    const Word& w = words[wordIndex];
    const int cx = (w.x1 + w.x2) / 2;
    const int cy = (w.y1 + w.y2) / 2;
    return {cx - scanInfos[pointIndex].x, cy - scanInfos[pointIndex].y};
}

// A printed caption takes only the points that recognise the side, never a field's.
bool TakesValue(const SScanInfo& point, const Word& word) {
    return point.target == edits::kDiscarded || !IsCardCaption(word.text);
}

// scores[k * points + l]: the pattern of point l against word k. Points sharing a pattern share the
// work.
std::vector<double> ScoreTable(const SScanInfos& scanInfos, const Words& words) {
    const std::size_t points = scanInfos.size();
    std::vector<double> scores(words.size() * points);
    std::vector<char> caption(words.size());
    for (std::size_t k = 0; k < words.size(); ++k) {
        caption[k] = IsCardCaption(words[k].text);
    }
    for (std::size_t l = 0; l < points; ++l) {
        std::size_t same = 0;
        while (same < l && scanInfos[same].pattern != scanInfos[l].pattern) {
            ++same;
        }
        for (std::size_t k = 0; k < words.size(); ++k) {
            scores[k * points + l] =
                same < l ? scores[k * points + same] : PatternScore(*scanInfos[l].pattern, words[k].text);
        }
    }
    for (std::size_t l = 0; l < points; ++l) {
        if (scanInfos[l].target == edits::kDiscarded) {
            continue;
        }
        for (std::size_t k = 0; k < words.size(); ++k) {
            if (caption[k]) {
                scores[k * points + l] = 0.0;
            }
        }
    }
    return scores;
}

} // namespace

AlignmentResult AlignTemplate(const SScanInfos& scanInfos, const Words& words) {
    AlignmentResult result;
    if (words.empty() || scanInfos.empty()) {
        return result;
    }
    const std::size_t points = scanInfos.size();
    const std::vector<double> scores = ScoreTable(scanInfos, words);
    const WordGrid grid(words);

    // Pairs are found point by point but summed word-major, in the order of the plain double loop, so
    // that the sums and therefore the ties come out bit for bit the same.
    std::vector<std::pair<int, int>> pairs;
    double best = -1.0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        for (std::size_t j = 0; j < points; ++j) {
            const Offset o = PlaceBy(scanInfos, words, i, j);
            pairs.clear();
            for (std::size_t l = 0; l < points; ++l) {
                const int px = scanInfos[l].x + o.dx;
                const int py = scanInfos[l].y + o.dy;
                for (int k : grid.candidates(px, py)) {
                    // Adding 0.0 never changes a sum, so pairs that score nothing are left out.
                    if (scores[static_cast<std::size_t>(k) * points + l] != 0.0 &&
                        WordTakesPoint(words[static_cast<std::size_t>(k)], px, py)) {
                        pairs.emplace_back(k, static_cast<int>(l));
                    }
                }
            }
            if (!std::is_sorted(pairs.begin(), pairs.end())) {
                std::sort(pairs.begin(), pairs.end());
            }
            double sum = 0.0;
            for (const auto& [k, l] : pairs) {
                sum += scores[static_cast<std::size_t>(k) * points + static_cast<std::size_t>(l)];
            }
            if (sum > best) {
                best = sum;
                result = {sum / static_cast<double>(points), static_cast<int>(i), static_cast<int>(j)};
            }
        }
    }
    return result;
}

void FillTemplate(const SScanInfos& scanInfos, const Words& words, int wordIndex, int pointIndex,
                  GuestRecord& record, EditTexts& otherEdits) {
    if (words.empty() || scanInfos.empty() || wordIndex < 0 || pointIndex < 0 ||
        static_cast<std::size_t>(wordIndex) >= words.size() ||
        static_cast<std::size_t>(pointIndex) >= scanInfos.size()) {
        return;
    }
    const Offset o =
        PlaceBy(scanInfos, words, static_cast<std::size_t>(wordIndex), static_cast<std::size_t>(pointIndex));
    // Of the words on a point the one that fits its pattern best gives the value, the later one on a
    // tie: a speck of the security print read as ">" beside "İZMİR" loses to the name.
    for (const SScanInfo& point : scanInfos) {
        const Word* chosen = nullptr;
        double chosenScore = -1.0;
        for (const Word& w : words) {
            if (!WordTakesPoint(w, point.x + o.dx, point.y + o.dy) || !TakesValue(point, w)) {
                continue;
            }
            const double score = PatternScore(*point.pattern, w.text);
            if (score >= chosenScore) {
                chosen = &w;
                chosenScore = score;
            }
        }
        if (chosen != nullptr) {
            if (const QString column = ColumnOfEditName(point.target); !column.isEmpty()) {
                record.setText(column, chosen->text);
            } else {
                otherEdits.insert(point.target, chosen->text);
            }
        }
    }
}

Words AtFittingScale(const SScanInfos& scanInfos, const Words& words) {
    const AlignmentResult asGiven = AlignTemplate(scanInfos, words);
    // A scale is told by the whole page (captions and values): with no more words than the template
    // has points, another scale that fits a little better is as likely chance as the page's true scale.
    if (asGiven.average >= kGoodFit || words.size() <= scanInfos.size()) {
        return words;
    }
    double best = asGiven.average * kScaleMargin;
    Words fitting = words;
    for (double scale = kSmallestScale; scale <= kLargestScale; scale *= kScaleStep) {
        if (std::abs(scale - 1.0) < 0.05) {
            continue;
        }
        Words scaled = words;
        for (Word& w : scaled) {
            w.x1 = static_cast<int>(std::lround(w.x1 * scale));
            w.y1 = static_cast<int>(std::lround(w.y1 * scale));
            w.x2 = static_cast<int>(std::lround(w.x2 * scale));
            w.y2 = static_cast<int>(std::lround(w.y2 * scale));
        }
        const double average = AlignTemplate(scanInfos, scaled).average;
        if (average > best) {
            best = average;
            fitting = std::move(scaled);
        }
    }
    return fitting;
}

void ApplyTemplate(const SScanInfos& scanInfos, const Words& words, GuestRecord& record,
                   EditTexts& otherEdits) {
    const Words fitting = AtFittingScale(scanInfos, words);
    const AlignmentResult anchor = AlignTemplate(scanInfos, fitting);
    FillTemplate(scanInfos, fitting, anchor.wordIndex, anchor.pointIndex, record, otherEdits);
}
