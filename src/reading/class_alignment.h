#pragma once

#include <QString>

// Cuts a field of known character classes out of a noisy text. Each class character stands for
// classes by bits of its code: 4 capital letters, 2 digits, 1 "<" (so "DBB" is a capital and two
// digits). Leading text costs nothing. The result has one character per class character: the text
// character aligned with it, or "_" where none is.
QString AlignToClasses(const QString& classes, const QString& text);
