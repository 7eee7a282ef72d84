#pragma once

#include <QPointF>
#include <vector>

// A straight line, y = at + slope * x.
struct Straight {
    double at = 0;
    double slope = 0;
    double operator()(double x) const { return at + slope * x; }
};

// The least-squares straight line through the points (at least one); level through their mean when they all
// stand at one x.
inline Straight FitStraight(const std::vector<QPointF>& points) {
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const QPointF& p : points) {
        sx += p.x();
        sy += p.y();
        sxx += p.x() * p.x();
        sxy += p.x() * p.y();
    }
    const auto n = static_cast<double>(points.size());
    const double spread = n * sxx - sx * sx;
    const double slope = spread > 0 ? (n * sxy - sx * sy) / spread : 0;
    return {(sy - slope * sx) / n, slope};
}
