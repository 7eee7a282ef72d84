#pragma once

#include "ocr/word.h"

#include <cstdint>
#include <vector>

// Buckets the words by their boxes widened by the point tolerance, so that a template point meets only
// the few words near it instead of the whole page.
class WordGrid {
public:
    explicit WordGrid(const Words& words);

    // Words whose widened box may hold the point, in ascending list order; empty far from every word.
    const std::vector<int>& candidates(int px, int py) const;

private:
    std::int64_t column(std::int64_t x) const;
    std::int64_t row(std::int64_t y) const;

    std::int64_t left_ = 0;
    std::int64_t top_ = 0;
    // Cells are powers of two wide and high, so finding a point's cell is a shift, not a division.
    int columnShift_ = 0;
    int rowShift_ = 0;
    std::int64_t columns_ = 0;
    std::int64_t rows_ = 0;
    std::vector<std::vector<int>> cells_;
    std::vector<int> none_;
};
