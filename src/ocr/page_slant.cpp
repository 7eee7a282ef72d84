#include "ocr/page_slant.h"

#include "ocr/ink_rows.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kSampleDpi = 60;
constexpr double kMaxDegrees = 20;
constexpr double kStep = 0.5;

// The row energy of the ink sheared by the angle (see ShearedRowEnergy).
double RowSharpness(const std::vector<QPoint>& ink, double centre, int height, double degrees) {
    const double slope = std::tan(degrees * std::acos(-1.0) / 180);
    const int margin =
        static_cast<int>(std::ceil(2 * centre * std::tan(kMaxDegrees * std::acos(-1.0) / 180)));
    std::vector<long> rows(static_cast<std::size_t>(height + 2 * margin + 2), 0);
    return ShearedRowEnergy(ink, centre, slope, margin, rows);
}

} // namespace

double PageSlant(const QImage& grey, int dpi) {
    if (grey.isNull() || dpi <= 0)
        return 0;
    const double factor = std::min(1.0, static_cast<double>(kSampleDpi) / dpi);
    const QImage small = grey.scaled(std::max(1, static_cast<int>(grey.width() * factor)),
                                     std::max(1, static_cast<int>(grey.height() * factor)),
                                     Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_Grayscale8);
    int lo = 255, hi = 0;
    for (int y = 0; y < small.height(); ++y) {
        const uchar* line = small.constScanLine(y);
        for (int x = 0; x < small.width(); ++x) {
            lo = std::min<int>(lo, line[x]);
            hi = std::max<int>(hi, line[x]);
        }
    }
    if (hi - lo < 60)
        return 0;
    const int threshold = (lo + hi) / 2;
    // Strokes only: a dark pixel with light two pixels away. The inside of a photograph or a dark band
    // would outweigh the text lines and has no direction of its own.
    const auto dark = [&](int x, int y) {
        return x < 0 || y < 0 || x >= small.width() || y >= small.height()
                   ? false
                   : small.constScanLine(y)[x] < threshold;
    };
    std::vector<QPoint> ink;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            if (dark(x, y) && (!dark(x - 2, y) || !dark(x + 2, y) || !dark(x, y - 2) || !dark(x, y + 2)))
                ink.emplace_back(x, y);
    if (ink.size() < 200)
        return 0;
    const auto sharpest = [&ink](int width, int height, double& angle) {
        const double centre = width / 2.0;
        double best = 0;
        angle = 0;
        for (double degrees = -kMaxDegrees; degrees <= kMaxDegrees + 1e-9; degrees += kStep) {
            const double score = RowSharpness(ink, centre, height, degrees);
            if (score > best * 1.0001 || (score >= best && std::abs(degrees) < std::abs(angle))) {
                best = score;
                angle = degrees;
            }
        }
        return best;
    };
    double bestAngle = 0;
    const double rows = sharpest(small.width(), small.height(), bestAngle);
    const double level = RowSharpness(ink, small.width() / 2.0, small.height(), 0);
    for (QPoint& p : ink)
        p = QPoint(p.y(), p.x());
    double columnAngle = 0;
    const double columns = sharpest(small.height(), small.width(), columnAngle);
    // Text running down the page (a quarter turn off) is the orientation's business, not a slant.
    if (std::abs(bestAngle) < 1.0 || columns > rows || rows < level * 1.03)
        return 0;
    return bestAngle;
}

QImage Straighten(const QImage& grey, double degrees) {
    const QImage turned = grey.convertToFormat(QImage::Format_ARGB32)
                              .transformed(QTransform().rotate(degrees), Qt::SmoothTransformation);
    QImage out(turned.size(), QImage::Format_ARGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(0, 0, turned);
    painter.end();
    QImage result = out.convertToFormat(QImage::Format_Grayscale8);
    result.setDotsPerMeterX(grey.dotsPerMeterX());
    result.setDotsPerMeterY(grey.dotsPerMeterY());
    return result;
}
