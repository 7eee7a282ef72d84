#include "reading/word_grid.h"

#include "reading/template_alignment.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kCellShift = 6; // 64 units, about the height of three lines of card text
// Keeps the table small when a bogus word box spans an absurd range.
constexpr std::int64_t kMaxCellsPerAxis = 512;

int ShiftFor(std::int64_t extent) {
    int shift = kCellShift;
    while ((extent >> shift) >= kMaxCellsPerAxis) {
        ++shift;
    }
    return shift;
}

} // namespace

WordGrid::WordGrid(const Words& words) {
    std::int64_t left = std::numeric_limits<std::int64_t>::max();
    std::int64_t top = left;
    std::int64_t right = std::numeric_limits<std::int64_t>::min();
    std::int64_t bottom = right;
    for (const Word& w : words) {
        left = std::min<std::int64_t>(left, std::int64_t{w.x1} - kPointTolerance);
        right = std::max<std::int64_t>(right, std::int64_t{w.x2} + kPointTolerance);
        top = std::min<std::int64_t>(top, std::int64_t{w.y1} - kPointTolerance);
        bottom = std::max<std::int64_t>(bottom, std::int64_t{w.y2} + kPointTolerance);
    }
    if (words.empty() || left > right || top > bottom) {
        return;
    }
    left_ = left;
    top_ = top;
    columnShift_ = ShiftFor(right - left);
    rowShift_ = ShiftFor(bottom - top);
    columns_ = column(right) + 1;
    rows_ = row(bottom) + 1;
    cells_.resize(static_cast<std::size_t>(columns_ * rows_));
    for (std::size_t k = 0; k < words.size(); ++k) {
        const Word& w = words[k];
        const std::int64_t x1 = std::int64_t{w.x1} - kPointTolerance;
        const std::int64_t x2 = std::int64_t{w.x2} + kPointTolerance;
        const std::int64_t y1 = std::int64_t{w.y1} - kPointTolerance;
        const std::int64_t y2 = std::int64_t{w.y2} + kPointTolerance;
        if (x1 >= x2 || y1 >= y2) {
            continue; // the widened box holds no point at all
        }
        for (std::int64_t r = row(y1); r <= row(y2); ++r) {
            for (std::int64_t c = column(x1); c <= column(x2); ++c) {
                cells_[static_cast<std::size_t>(r * columns_ + c)].push_back(static_cast<int>(k));
            }
        }
    }
}

// Shifting a negative value right rounds toward minus infinity, which is the cell a point left of the
// grid would have; such points are rejected by the range test.
std::int64_t WordGrid::column(std::int64_t x) const {
    return (x - left_) >> columnShift_;
}

std::int64_t WordGrid::row(std::int64_t y) const {
    return (y - top_) >> rowShift_;
}

const std::vector<int>& WordGrid::candidates(int px, int py) const {
    const std::int64_t c = column(px);
    const std::int64_t r = row(py);
    if (c < 0 || r < 0 || c >= columns_ || r >= rows_) {
        return none_;
    }
    return cells_[static_cast<std::size_t>(r * columns_ + c)];
}
