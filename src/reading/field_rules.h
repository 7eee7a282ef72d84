#pragma once

#include <QString>

// True for an empty text too.
bool IsAllDigits(const QString& text);
