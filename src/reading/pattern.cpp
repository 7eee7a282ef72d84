/*
 * Scores how well a recognised text fits the expected shape of a field. CharInClass tests one
 * ASCII character against a class mask. PatternDistance counts the edits between the pattern and
 * the text. PatternScore turns that count into a squared share of the text's length.
 */
#include "reading/pattern.h"

#include <algorithm>
#include <vector>

bool CharInClass(std::int32_t mask, QChar c) {
    const char16_t u = c.unicode();
    return ((mask & ClassDigit) && u >= u'0' && u <= u'9') ||
           ((mask & ClassLower) && u >= u'a' && u <= u'z') ||
           ((mask & ClassUpper) && u >= u'A' && u <= u'Z') || ((mask & ClassDot) && u == u'.') ||
           ((mask & ClassSpace) && u == u' ') || ((mask & ClassFiller) && u == u'<');
}

int PatternDistance(const Pattern& pattern, const QString& text) {
    const int n = static_cast<int>(text.size());
    if (pattern.patternType == DynamicPattern) {
        return static_cast<int>(std::count_if(text.begin(), text.end(),
                                              [&](QChar c) { return !CharInClass(pattern.dpMask, c); }));
    }
    // Edit distance between the position masks and the text, one column per text character; only the
    // previous column is needed.
    const int m = std::clamp(pattern.spLength, 0, kMaxPatternLength);
    std::vector<int> previous(static_cast<std::size_t>(m) + 1);
    std::vector<int> current(previous.size());
    for (int i = 0; i <= m; ++i) {
        previous[static_cast<std::size_t>(i)] = i;
    }
    for (int j = 1; j <= n; ++j) {
        const QChar c = text[j - 1];
        current[0] = j;
        for (int i = 1; i <= m; ++i) {
            const auto ui = static_cast<std::size_t>(i);
            // A position whose mask admits the character costs nothing. Example: two digit masks
            // against "1a2" end at distance 1, the extra letter.
            if (CharInClass(pattern.spMasks[ui - 1], c)) {
                current[ui] = previous[ui - 1];
            } else {
                current[ui] = 1 + std::min({previous[ui - 1], current[ui - 1], previous[ui]});
            }
        }
        std::swap(previous, current);
    }
    return previous[static_cast<std::size_t>(m)];
}

double PatternScore(const Pattern& pattern, const QString& text) {
    const auto n = static_cast<double>(text.size());
    if (n == 0) {
        return 0.0;
    }
    // When the pattern is longer than the text, the distance can exceed the text's length, so r
    // goes negative and is held at 0. For "1a2" at distance 1, r is (3-1)/3 and the score is about
    // 0.44.
    double r = (n - PatternDistance(pattern, text)) / n;
    if (r < 0) {
        r = 0;
    }
    return r * r;
}
