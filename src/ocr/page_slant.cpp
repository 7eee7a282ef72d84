#include "ocr/page_slant.h"

#include "ocr/ink_rows.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kSampleDpi = 100;
// How far (pixels of the sample) paper is looked for around a stroke, and how much darker a stroke is.
constexpr int kPaperReach = 3;
constexpr int kStrokeContrast = 50;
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

// The page at the sample resolution, in grey.
QImage SampleOf(const QImage& grey, int dpi) {
    const double factor = std::min(1.0, static_cast<double>(kSampleDpi) / dpi);
    return grey
        .scaled(std::max(1, static_cast<int>(grey.width() * factor)),
                std::max(1, static_cast<int>(grey.height() * factor)), Qt::IgnoreAspectRatio,
                Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_Grayscale8);
}

// False for a page too flat to hold print (an empty or uniform scan).
bool HasContrast(const QImage& small) {
    int lo = 255, hi = 0;
    for (int y = 0; y < small.height(); ++y) {
        const uchar* line = small.constScanLine(y);
        for (int x = 0; x < small.width(); ++x) {
            lo = std::min<int>(lo, line[x]);
            hi = std::max<int>(hi, line[x]);
        }
    }
    return hi - lo >= 60;
}

// Strokes only: a pixel clearly darker than the lightest pixel near it (the paper around a letter).
// Blurred thin print stays below any one threshold for the whole page, lighting that falls off across
// a photograph moves paper and print alike, and the inside of a photograph or a dark band, which would
// outweigh the text lines and has no direction of its own, has no light paper near it.
std::vector<QPoint> StrokePixels(const QImage& small) {
    const int w = small.width();
    const int h = small.height();
    std::vector<uchar> across(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const uchar* line = small.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            uchar m = 0;
            for (int k = std::max(0, x - kPaperReach); k <= std::min(w - 1, x + kPaperReach); ++k)
                m = std::max(m, line[k]);
            across[static_cast<std::size_t>(y) * w + x] = m;
        }
    }
    std::vector<QPoint> ink;
    for (int y = 0; y < h; ++y) {
        const uchar* line = small.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            uchar paper = 0;
            for (int k = std::max(0, y - kPaperReach); k <= std::min(h - 1, y + kPaperReach); ++k)
                paper = std::max(paper, across[static_cast<std::size_t>(k) * w + x]);
            if (paper - line[x] >= kStrokeContrast)
                ink.emplace_back(x, y);
        }
    }
    return ink;
}

// The angle within the range searched that lines the ink up into the sharpest rows, the smaller angle of
// two alike; returns that sharpness.
double SharpestRows(const std::vector<QPoint>& ink, int width, int height, double& angle) {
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
}

} // namespace

PageLie MeasurePageLie(const QImage& grey, int dpi) {
    if (grey.isNull() || dpi <= 0)
        return {};
    const QImage small = SampleOf(grey, dpi);
    if (!HasContrast(small))
        return {};
    std::vector<QPoint> ink = StrokePixels(small);
    if (ink.size() < 200)
        return {};
    double bestAngle = 0;
    const double rows = SharpestRows(ink, small.width(), small.height(), bestAngle);
    const double level = RowSharpness(ink, small.width() / 2.0, small.height(), 0);
    for (QPoint& p : ink)
        p = QPoint(p.y(), p.x());
    double columnAngle = 0;
    const double columns = SharpestRows(ink, small.height(), small.width(), columnAngle);
    PageLie lie;
    lie.quarterTurned = columns > rows;
    // Swapping x and y mirrors the page, so the columns' angle levels them turned the other way.
    const double angle = lie.quarterTurned ? -columnAngle : bestAngle;
    const double levelScore =
        lie.quarterTurned ? RowSharpness(ink, small.height() / 2.0, small.width(), 0) : level;
    if (std::abs(angle) >= 1.0 && std::max(rows, columns) >= levelScore * 1.03)
        lie.slant = angle;
    return lie;
}

double PageSlant(const QImage& grey, int dpi) {
    const PageLie lie = MeasurePageLie(grey, dpi);
    return lie.quarterTurned ? 0 : lie.slant;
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
