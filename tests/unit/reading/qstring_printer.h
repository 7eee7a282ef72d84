#pragma once

#include <QString>
#include <ostream>

// Lets GoogleTest show texts in failure messages instead of bytes.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
