#pragma once

#include <QString>
#include <optional>

// "M" or "F" guessed from a first name written in capitals, or nothing when no key matches. Keys are
// substrings and the male keys are tried first, so short male keys such as "ER" win over whole
// female names that contain them.
std::optional<QString> GenderFromFirstName(const QString& firstName);
