#pragma once

#include <QPoint>
#include <cmath>
#include <vector>

// How sharply the ink points gather into rows when sheared by slope about the column centre: the sum
// of the squared ink counts of the rows. Text lines make it largest along their direction. rows is a
// buffer of the sheared page's height plus twice margin, reused between calls.
inline double ShearedRowEnergy(const std::vector<QPoint>& ink, double centre, double slope, int margin,
                               std::vector<long>& rows) {
    std::fill(rows.begin(), rows.end(), 0);
    for (const QPoint& p : ink) {
        const long row = std::lround(p.y() + (p.x() - centre) * slope) + margin;
        if (row >= 0 && row < static_cast<long>(rows.size()))
            ++rows[static_cast<std::size_t>(row)];
    }
    double score = 0;
    for (long r : rows)
        score += static_cast<double>(r) * r;
    return score;
}
