#pragma once

#include <QString>
#include <vector>

// One recognised word or joined phrase; the box is in a grid of 150 units per inch.
struct Word {
    QString text;
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

using Words = std::vector<Word>;
