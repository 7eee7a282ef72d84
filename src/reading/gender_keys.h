#pragma once

#include <QString>
#include <optional>

// "M" or "F" guessed from a first name written in capitals, or nothing when no key matches. A key matches
// at the start of a word of the name ("ALİ" in "MEHMET ALİ", "ER" in "ERKAN", not in "BERNA"); the male
// keys are tried first.
std::optional<QString> GenderFromFirstName(const QString& firstName);
