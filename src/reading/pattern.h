#pragma once

#include <QChar>
#include <QString>
#include <array>
#include <cstdint>
#include <initializer_list>

// Character classes are bits of a mask; a character belongs to a mask when it belongs to one of its
// classes. Only plain ASCII letters count, so Turkish capitals fall outside every class on purpose:
// recognition errors on them are what lowers a name's score.
inline constexpr std::int32_t ClassDigit = 1;
inline constexpr std::int32_t ClassLower = 2;
inline constexpr std::int32_t ClassUpper = 4;
inline constexpr std::int32_t ClassDot = 8;
inline constexpr std::int32_t ClassSpace = 16;
inline constexpr std::int32_t ClassFiller = 32;

enum TPatternType { StaticPattern = 0, DynamicPattern = 1 };

inline constexpr int kMaxPatternLength = 45;

// The expected shape of one field: one mask per position (static) or one mask for every character of
// a field of free length (dynamic).
struct Pattern {
    TPatternType patternType = StaticPattern;
    std::int32_t dpMask = 0;
    std::int32_t spLength = 0;
    std::array<std::int32_t, kMaxPatternLength> spMasks{};
};

constexpr Pattern MakeStaticPattern(std::initializer_list<std::int32_t> masks) {
    Pattern p;
    p.patternType = StaticPattern;
    for (std::int32_t mask : masks) {
        p.spMasks[static_cast<std::size_t>(p.spLength++)] = mask;
    }
    return p;
}

constexpr Pattern MakeRepeatedPattern(std::int32_t mask, int length) {
    Pattern p;
    p.patternType = StaticPattern;
    p.spLength = length;
    for (int i = 0; i < length; ++i) {
        p.spMasks[static_cast<std::size_t>(i)] = mask;
    }
    return p;
}

constexpr Pattern MakeDynamicPattern(std::int32_t mask) {
    Pattern p;
    p.patternType = DynamicPattern;
    p.dpMask = mask;
    return p;
}

bool CharInClass(std::int32_t mask, QChar c);
int PatternDistance(const Pattern& pattern, const QString& text);
// 0..1, relative to the text's own length; an empty text scores 0.
double PatternScore(const Pattern& pattern, const QString& text);
