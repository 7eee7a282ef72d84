#pragma once

#include "reading/pattern.h"

// Shapes of the identity card's fields. They live for the whole run, so template points may point at
// them.
inline constexpr Pattern IdNumberPattern = MakeRepeatedPattern(ClassDigit, 11);
inline constexpr Pattern DatePattern =
    MakeStaticPattern({ClassDigit, ClassDigit, ClassDot, ClassDigit, ClassDigit, ClassDot, ClassDigit,
                       ClassDigit, ClassDigit, ClassDigit});
inline constexpr Pattern SeriesPattern = MakeStaticPattern({ClassUpper, ClassDigit, ClassDigit});
inline constexpr Pattern FourDigitPattern = MakeRepeatedPattern(ClassDigit, 4);
inline constexpr Pattern FiveDigitPattern = MakeRepeatedPattern(ClassDigit, 5);
inline constexpr Pattern NamePattern = MakeDynamicPattern(ClassUpper | ClassSpace);
inline constexpr Pattern DigitsPattern = MakeDynamicPattern(ClassDigit);
inline constexpr Pattern BloodGroupPattern =
    MakeDynamicPattern(ClassDigit | ClassLower | ClassUpper | ClassSpace | ClassFiller);
