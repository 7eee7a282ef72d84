#include "ocr/zone_finder.h"

#include "ocr/straight_fit.h"

#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <opencv2/imgproc.hpp>

namespace {

// Pages are searched at most this many pixels on their long side; a zone on a 300 dpi A4 page keeps
// capitals of 11 px there.
constexpr int kSearchSide = 1400;

struct Mark {
    double x = 0; // centre
    double y = 0;
    double height = 0;
    double width = 0;
};

struct Row {
    std::vector<int> marks; // left to right
    double pitch = 0;
    double height = 0;
    double slope = 0; // dy per dx
    double left = 0;
    double right = 0;
    double y = 0; // at the row's middle
};

cv::Mat MatOf(const QImage& grey) {
    return cv::Mat(grey.height(), grey.width(), CV_8UC1, const_cast<uchar*>(grey.constBits()),
                   static_cast<std::size_t>(grey.bytesPerLine()));
}

// Dark marks of a character's size: the connected parts of the ink, where the ink is what is darker than
// its surroundings (an adaptive threshold, so uneven light and a tinted ground count for nothing).
std::vector<Mark> MarksOf(const cv::Mat& image) {
    const int side = std::max(image.cols, image.rows);
    const int block = std::max(15, side / 40) | 1;
    cv::Mat ink;
    cv::adaptiveThreshold(image, ink, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY_INV, block, 12);
    cv::Mat labels, stats, centroids;
    const int count = cv::connectedComponentsWithStats(ink, labels, stats, centroids, 8, CV_32S);
    std::vector<Mark> marks;
    const int tallest = std::max(12, image.rows / 12);
    for (int i = 1; i < count; ++i) {
        const int w = stats.at<int>(i, cv::CC_STAT_WIDTH);
        const int h = stats.at<int>(i, cv::CC_STAT_HEIGHT);
        const int area = stats.at<int>(i, cv::CC_STAT_AREA);
        if (h < 5 || h > tallest || w > h * 1.4 || w * 8 < h || area * 10 < w * h)
            continue;
        marks.push_back({stats.at<int>(i, cv::CC_STAT_LEFT) + w / 2.0,
                         stats.at<int>(i, cv::CC_STAT_TOP) + h / 2.0, static_cast<double>(h),
                         static_cast<double>(w)});
    }
    std::sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) { return a.x < b.x; });
    return marks;
}

// Each mark's nearest neighbour to the right on its own row: about as tall (a filler is lower than a
// capital), its centre on the same level, at most two and a half heights away.
std::vector<int> RightNeighbours(const std::vector<Mark>& marks) {
    std::vector<int> next(marks.size(), -1), previous(marks.size(), -1);
    std::vector<double> previousDistance(marks.size(), 1e9);
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const Mark& a = marks[i];
        double best = 1e9;
        for (std::size_t j = i + 1; j < marks.size() && marks[j].x - a.x < 2.5 * a.height; ++j) {
            const Mark& b = marks[j];
            const double tall = std::max(a.height, b.height);
            const double dx = b.x - a.x;
            if (dx < 0.4 * tall || std::abs(b.y - a.y) > 0.3 * tall || b.height * 2.6 < a.height ||
                a.height * 2.6 < b.height)
                continue;
            const double distance = dx + 3 * std::abs(b.y - a.y);
            if (distance < best) {
                best = distance;
                next[i] = static_cast<int>(j);
            }
        }
        if (next[i] >= 0) {
            const auto j = static_cast<std::size_t>(next[i]);
            if (best < previousDistance[j]) {
                if (previous[j] >= 0)
                    next[static_cast<std::size_t>(previous[j])] = -1;
                previous[j] = static_cast<int>(i);
                previousDistance[j] = best;
            } else {
                next[i] = -1;
            }
        }
    }
    return next;
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// A chain of neighbours as a row: its pitch (the median step), the capitals' height, its slope. A row whose
// steps are mostly whole pitches (a mark lost or merged now and then) and that spans 26 places or more is
// a zone line; ordinary print has uneven steps and gaps between words.
bool AsZoneRow(const std::vector<Mark>& marks, Row& row) {
    if (row.marks.size() < 16)
        return false;
    std::vector<double> steps, heights;
    for (std::size_t k = 0; k + 1 < row.marks.size(); ++k)
        steps.push_back(marks[static_cast<std::size_t>(row.marks[k + 1])].x -
                        marks[static_cast<std::size_t>(row.marks[k])].x);
    for (int m : row.marks)
        heights.push_back(marks[static_cast<std::size_t>(m)].height);
    row.pitch = Median(steps);
    if (row.pitch <= 0)
        return false;
    int even = 0;
    for (double s : steps) {
        const double places = s / row.pitch;
        even += std::abs(places - std::round(places)) < 0.2 && std::round(places) <= 2;
    }
    const Mark& first = marks[static_cast<std::size_t>(row.marks.front())];
    const Mark& last = marks[static_cast<std::size_t>(row.marks.back())];
    row.left = first.x;
    row.right = last.x;
    if (even * 10 < static_cast<int>(steps.size()) * 9 || (row.right - row.left) / row.pitch + 1 < 26)
        return false;
    row.height = *std::max_element(heights.begin(), heights.end());
    row.height = std::min(row.height, Median(heights) * 1.6);
    std::vector<QPointF> centres;
    for (int m : row.marks)
        centres.emplace_back(marks[static_cast<std::size_t>(m)].x, marks[static_cast<std::size_t>(m)].y);
    const Straight fit = FitStraight(centres);
    row.slope = fit.slope;
    row.y = fit((row.left + row.right) / 2);
    return row.pitch < row.height * 1.6 && row.pitch > row.height * 0.45;
}

std::vector<Row> ZoneRows(const std::vector<Mark>& marks) {
    const std::vector<int> next = RightNeighbours(marks);
    std::vector<char> hasPrevious(marks.size(), 0);
    for (int j : next)
        if (j >= 0)
            hasPrevious[static_cast<std::size_t>(j)] = 1;
    std::vector<Row> rows;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (hasPrevious[i])
            continue;
        Row row;
        for (int k = static_cast<int>(i); k >= 0; k = next[static_cast<std::size_t>(k)])
            row.marks.push_back(k);
        if (AsZoneRow(marks, row))
            rows.push_back(std::move(row));
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.y < b.y; });
    return rows;
}

// Stacked rows of one pitch and slope, one to three line spacings apart, make a zone.
std::vector<FoundZone> ZonesOf(const std::vector<Row>& rows, double scale) {
    std::vector<FoundZone> zones;
    std::vector<char> used(rows.size(), 0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (used[i])
            continue;
        std::vector<std::size_t> group{i};
        for (std::size_t j = i + 1; j < rows.size() && group.size() < 3; ++j) {
            const Row& a = rows[group.back()];
            const Row& b = rows[j];
            const double gap = b.y - a.y;
            if (gap > 3.5 * a.height)
                break;
            if (gap > 1.1 * a.height && std::abs(b.pitch - a.pitch) < 0.15 * a.pitch &&
                std::abs(b.slope - a.slope) < 0.05 && std::abs(b.left - a.left) < 3 * a.pitch)
                group.push_back(j);
        }
        double left = 1e9, right = -1e9, pitch = 0, height = 0, slope = 0;
        for (std::size_t g : group) {
            used[g] = 1;
            left = std::min(left, rows[g].left);
            right = std::max(right, rows[g].right);
            pitch += rows[g].pitch / static_cast<double>(group.size());
            height = std::max(height, rows[g].height);
            slope += rows[g].slope / static_cast<double>(group.size());
        }
        const double top = rows[group.front()].y, bottom = rows[group.back()].y;
        FoundZone zone;
        zone.centre = QPointF((left + right) / 2, (top + bottom) / 2) / scale;
        zone.size = QSizeF(right - left + pitch, bottom - top + height) / scale;
        zone.degrees = std::atan(slope) * 180 / std::numbers::pi;
        zone.pitch = pitch / scale;
        zone.glyphHeight = height / scale;
        zone.lines = static_cast<int>(group.size());
        zones.push_back(zone);
    }
    std::stable_sort(zones.begin(), zones.end(), [](const FoundZone& a, const FoundZone& b) {
        return a.lines * a.size.width() / a.pitch > b.lines * b.size.width() / b.pitch;
    });
    return zones;
}

} // namespace

std::vector<FoundZone> FindZones(const QImage& input) {
    if (input.isNull())
        return {};
    const QImage grey = input.format() == QImage::Format_Grayscale8
                            ? input
                            : input.convertToFormat(QImage::Format_Grayscale8);
    cv::Mat image = MatOf(grey);
    const int side = std::max(image.cols, image.rows);
    double scale = 1;
    cv::Mat small;
    if (side > kSearchSide) {
        scale = static_cast<double>(kSearchSide) / side;
        cv::resize(image, small, cv::Size(), scale, scale, cv::INTER_AREA);
        image = small;
    }
    return ZonesOf(ZoneRows(MarksOf(image)), scale);
}

QImage LevelledZoneBand(const QImage& input, const FoundZone& zone, double minimumPitch, QTransform* toBand) {
    const QImage grey = input.format() == QImage::Format_Grayscale8
                            ? input
                            : input.convertToFormat(QImage::Format_Grayscale8);
    const double enlarge = zone.pitch > 0 && zone.pitch < minimumPitch ? minimumPitch / zone.pitch : 1.0;
    // A margin of two places beside the lines and a line's height above and below them.
    const double width = (zone.size.width() + 4 * zone.pitch) * enlarge;
    const double height = (zone.size.height() + 2 * zone.glyphHeight) * enlarge;
    const QTransform transform =
        QTransform::fromTranslate(-zone.centre.x(), -zone.centre.y()) * QTransform().rotate(-zone.degrees) *
        QTransform::fromScale(enlarge, enlarge) * QTransform::fromTranslate(width / 2, height / 2);
    const cv::Mat affine = (cv::Mat_<double>(2, 3) << transform.m11(), transform.m21(), transform.dx(),
                            transform.m12(), transform.m22(), transform.dy());
    QImage band(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)),
                QImage::Format_Grayscale8);
    cv::Mat out(band.height(), band.width(), CV_8UC1, band.bits(),
                static_cast<std::size_t>(band.bytesPerLine()));
    cv::warpAffine(MatOf(grey), out, affine, out.size(), cv::INTER_CUBIC, cv::BORDER_REPLICATE);
    // Beside the lines' ends lies no zone ink: a pen bracket or a card's edge there would widen its grid.
    const int side = static_cast<int>((2 - 0.6) * zone.pitch * enlarge);
    if (side > 0 && 2 * side < out.cols) {
        std::vector<uchar> top(out.ptr<uchar>(0), out.ptr<uchar>(0) + out.cols);
        std::nth_element(top.begin(), top.begin() + static_cast<long>(top.size() / 2), top.end());
        const cv::Scalar paper(top[top.size() / 2]);
        out(cv::Rect(0, 0, side, out.rows)).setTo(paper);
        out(cv::Rect(out.cols - side, 0, side, out.rows)).setTo(paper);
    }
    if (toBand)
        *toBand = transform;
    return band;
}
