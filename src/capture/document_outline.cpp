#include "capture/document_outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <opencv2/imgproc.hpp>
#include <vector>

namespace {

// The outline is looked for on a copy whose long side has this many pixels: a card on an A4 page is then
// still about 250 pixels across, and the search takes a few milliseconds.
constexpr double kSearchLongSide = 1000;
constexpr double kFlatDpi = 300;
constexpr double kMmPerInch = 25.4;
// Long sides of the two sizes of document: ID-1 (cards) and ID-3 (passport data pages; ID-2 cards share its
// shape and are drawn a little larger than they are).
constexpr double kCardLongMm = 85.6;
constexpr double kDataPageLongMm = 125.0;
// ID-1 is 1.59 times as long as high, ID-2 and ID-3 1.42.
constexpr double kCardShapeFrom = 1.5;

using Quad = std::array<cv::Point2f, 4>;

cv::Mat WrapGrey(const QImage& grey) {
    return cv::Mat(grey.height(), grey.width(), CV_8UC1, const_cast<uchar*>(grey.constBits()),
                   static_cast<size_t>(grey.bytesPerLine()));
}

double Length(cv::Point2f a, cv::Point2f b) {
    return std::hypot(static_cast<double>(a.x - b.x), static_cast<double>(a.y - b.y));
}

// Corners clockwise on the screen (y down) from the one nearest the top-left, then started one later when
// that makes the first side a long one: the flat document lies across.
Quad Ordered(Quad q) {
    cv::Point2f centre(0, 0);
    for (const cv::Point2f& p : q)
        centre += p * 0.25f;
    std::sort(q.begin(), q.end(), [&centre](cv::Point2f a, cv::Point2f b) {
        return std::atan2(a.y - centre.y, a.x - centre.x) < std::atan2(b.y - centre.y, b.x - centre.x);
    });
    const auto first = std::min_element(q.begin(), q.end(),
                                        [](cv::Point2f a, cv::Point2f b) { return a.x + a.y < b.x + b.y; });
    std::rotate(q.begin(), first, q.end());
    if (Length(q[0], q[1]) + Length(q[2], q[3]) < Length(q[1], q[2]) + Length(q[3], q[0]))
        std::rotate(q.begin(), q.begin() + 1, q.end());
    return q;
}

double LongSide(const Quad& q) {
    return (Length(q[0], q[1]) + Length(q[2], q[3])) / 2;
}

double ShortSide(const Quad& q) {
    return (Length(q[1], q[2]) + Length(q[3], q[0])) / 2;
}

// Where two lines (a point and a direction each) cross; nothing when they are nearly parallel.
bool Crossing(const cv::Vec4f& a, const cv::Vec4f& b, cv::Point2f& at) {
    const double det = static_cast<double>(a[0]) * b[1] - static_cast<double>(a[1]) * b[0];
    if (std::abs(det) < 1e-6)
        return false;
    const double t =
        ((b[2] - a[2]) * static_cast<double>(b[1]) - (b[3] - a[3]) * static_cast<double>(b[0])) / det;
    at = cv::Point2f(static_cast<float>(a[2] + t * a[0]), static_cast<float>(a[3] + t * a[1]));
    return true;
}

// The quadrilateral's corners moved to where straight lines through the outline's points along each side
// cross: rounded corners and a few pixels of edge noise then shift nothing.
Quad FittedToSides(const Quad& rough, const std::vector<cv::Point>& outline) {
    std::array<cv::Vec4f, 4> lines;
    for (int side = 0; side < 4; ++side) {
        const cv::Point2f a = rough[side];
        const cv::Point2f b = rough[(side + 1) % 4];
        const double length = Length(a, b);
        const cv::Point2f along = (b - a) * static_cast<float>(1.0 / std::max(length, 1.0));
        const double tolerance = 3 + 0.03 * length;
        std::vector<cv::Point2f> near;
        for (const cv::Point& p : outline) {
            const cv::Point2f d = cv::Point2f(p) - a;
            const double t = d.dot(along);
            const double off = std::abs(static_cast<double>(d.x * along.y - d.y * along.x));
            if (off < tolerance && t > 0.15 * length && t < 0.85 * length)
                near.push_back(p);
        }
        if (near.size() < 8)
            return rough;
        cv::fitLine(near, lines[side], cv::DIST_HUBER, 0, 0.01, 0.01);
    }
    Quad fitted;
    for (int i = 0; i < 4; ++i)
        if (!Crossing(lines[(i + 3) % 4], lines[i], fitted[i]))
            return rough;
    return fitted;
}

// A candidate outline from one connected outline of edges or of light: its hull as four corners.
bool QuadOf(const std::vector<cv::Point>& outline, Quad& quad) {
    std::vector<cv::Point> hull;
    cv::convexHull(outline, hull);
    std::vector<cv::Point> corners;
    cv::approxPolyDP(hull, corners, 0.02 * cv::arcLength(hull, true), true);
    if (corners.size() == 4) {
        for (int i = 0; i < 4; ++i)
            quad[i] = corners[i];
    } else {
        const cv::RotatedRect box = cv::minAreaRect(hull);
        if (cv::contourArea(hull) < 0.85 * box.size.area())
            return false;
        cv::Point2f points[4];
        box.points(points);
        std::copy(points, points + 4, quad.begin());
    }
    quad = Ordered(FittedToSides(Ordered(quad), outline));
    return true;
}

// Share of the points along a side, away from its corners, that lie on an edge of the picture.
double EdgeSupport(const cv::Mat& edges, cv::Point2f a, cv::Point2f b) {
    const int steps = std::max(8, static_cast<int>(Length(a, b) / 3));
    int on = 0, all = 0;
    for (int i = steps / 10; i <= steps - steps / 10; ++i) {
        const cv::Point2f p = a + (b - a) * (static_cast<float>(i) / steps);
        const int x = static_cast<int>(std::lround(p.x)), y = static_cast<int>(std::lround(p.y));
        ++all;
        if (x >= 0 && y >= 0 && x < edges.cols && y < edges.rows && edges.at<uchar>(y, x))
            ++on;
    }
    return all ? static_cast<double>(on) / all : 0;
}

// A document's outline: four nearly square corners inside the frame, the shape of a card or a data page,
// at least a fiftieth of the picture, each side on an edge of the picture.
bool Convincing(const Quad& q, const cv::Mat& edgesNear) {
    const double area = cv::contourArea(std::vector<cv::Point2f>(q.begin(), q.end()));
    const double frame = static_cast<double>(edgesNear.cols) * edgesNear.rows;
    if (area < 0.02 * frame || area > 0.97 * frame)
        return false;
    const float inset = std::max(2.0f, 0.004f * static_cast<float>(std::max(edgesNear.cols, edgesNear.rows)));
    for (const cv::Point2f& p : q)
        if (p.x < inset || p.y < inset || p.x > edgesNear.cols - 1 - inset ||
            p.y > edgesNear.rows - 1 - inset)
            return false;
    for (int i = 0; i < 4; ++i) {
        const cv::Point2f u = q[(i + 3) % 4] - q[i], v = q[(i + 1) % 4] - q[i];
        const double cosine = u.dot(v) / std::max(1e-6, Length(u, {}) * Length(v, {}));
        if (std::abs(cosine) > 0.42) // beyond 90 ± 25 degrees
            return false;
    }
    const double shape = LongSide(q) / std::max(1.0, ShortSide(q));
    if (shape < 1.2 || shape > 1.95)
        return false;
    double support = 0;
    for (int i = 0; i < 4; ++i) {
        const double side = EdgeSupport(edgesNear, q[i], q[(i + 1) % 4]);
        if (side < 0.5)
            return false;
        support += side / 4;
    }
    return support >= 0.7;
}

struct Candidate {
    Quad quad;
    double area = 0;
};

// Every convincing outline among the outlines of one mask.
void CollectConvincing(const cv::Mat& mask, const cv::Mat& edgesNear, std::vector<Candidate>& found) {
    std::vector<std::vector<cv::Point>> outlines;
    cv::findContours(mask, outlines, cv::RETR_LIST, cv::CHAIN_APPROX_NONE);
    const double least = 0.02 * mask.cols * mask.rows;
    for (const std::vector<cv::Point>& outline : outlines) {
        if (cv::boundingRect(outline).area() < least)
            continue;
        Quad quad;
        if (!QuadOf(outline, quad) || !Convincing(quad, edgesNear))
            continue;
        found.push_back({quad, cv::contourArea(std::vector<cv::Point2f>(quad.begin(), quad.end()))});
    }
}

// Whether every corner of inner lies within outer, or within a hair of its sides: the same outline found
// twice, or a rectangle printed on the document (a portrait's frame, a hologram).
bool Within(const Quad& inner, const Quad& outer, double hair) {
    const std::vector<cv::Point2f> polygon(outer.begin(), outer.end());
    return std::all_of(inner.begin(), inner.end(),
                       [&](cv::Point2f p) { return cv::pointPolygonTest(polygon, p, true) > -hair; });
}

// The centres of the picture's print marks: dark specks of a character's height, a character or a word
// where small print runs together. A document holds its own
// print; a rectangle with most of the print around it is a part of the page (a portrait, a table).
std::vector<cv::Point2f> PrintMarks(const cv::Mat& small) {
    cv::Mat ink;
    cv::adaptiveThreshold(small, ink, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY_INV, 31, 12);
    cv::Mat labels, stats, centres;
    const int count = cv::connectedComponentsWithStats(ink, labels, stats, centres, 8, CV_32S);
    const double shortSide = std::min(small.cols, small.rows);
    std::vector<cv::Point2f> marks;
    for (int i = 1; i < count; ++i) {
        const int w = stats.at<int>(i, cv::CC_STAT_WIDTH), h = stats.at<int>(i, cv::CC_STAT_HEIGHT);
        if (h < 0.006 * shortSide || h > 0.05 * shortSide || w > 15 * h)
            continue;
        marks.emplace_back(static_cast<float>(centres.at<double>(i, 0)),
                           static_cast<float>(centres.at<double>(i, 1)));
    }
    return marks;
}

// Whether the outline holds print as a document does: a few words at least (a blank photograph or a
// rectangle of shadow holds none), and more of the picture's print than lies around it.
bool HoldsItsPrint(const Quad& q, const std::vector<cv::Point2f>& marks) {
    const std::vector<cv::Point2f> polygon(q.begin(), q.end());
    std::size_t inside = 0;
    for (const cv::Point2f& p : marks)
        inside += cv::pointPolygonTest(polygon, p, false) >= 0;
    const std::size_t outside = marks.size() - inside;
    return inside >= 8 && (outside < 20 || outside <= inside);
}

// Upright on the glass: every side within 1.5 degrees of the frame's axes.
bool Upright(const Quad& q) {
    for (int i = 0; i < 4; ++i) {
        const cv::Point2f d = q[(i + 1) % 4] - q[i];
        const double degrees = std::atan2(std::abs(d.y), std::abs(d.x)) * 180 / std::numbers::pi;
        if (std::min(degrees, 90 - degrees) > 1.5)
            return false;
    }
    return true;
}

// Only turned, not seen at a slant: opposite sides parallel within 1.5 degrees. Reading straightens such
// a page by its lines at its own pixels, which keeps small print sharper than a warp would.
bool OnlyTurned(const Quad& q) {
    auto direction = [&q](int i) {
        const cv::Point2f d = q[(i + 1) % 4] - q[i];
        return std::atan2(d.y, d.x) * 180 / std::numbers::pi;
    };
    for (int i = 0; i < 2; ++i) {
        double apart = std::fmod(std::abs(direction(i) - direction(i + 2)), 180.0);
        if (std::min(apart, 180 - apart) > 1.5)
            return false;
    }
    return true;
}

} // namespace

namespace {

DocumentOutline OutlineOf(const Quad& quad, double scale, int statedDpi) {
    DocumentOutline outline;
    for (int i = 0; i < 4; ++i)
        outline.corners[i] = QPointF(quad[i].x / scale, quad[i].y / scale);
    const double longSide = LongSide(quad) / scale, shortSide = ShortSide(quad) / scale;
    if (statedDpi > 0) {
        outline.dpi = statedDpi;
        outline.flatSize =
            QSize(static_cast<int>(std::lround(longSide)), static_cast<int>(std::lround(shortSide)));
    } else {
        const double shape = longSide / shortSide;
        const double mm = shape >= kCardShapeFrom ? kCardLongMm : kDataPageLongMm;
        const double width = mm / kMmPerInch * kFlatDpi;
        outline.dpi = static_cast<int>(kFlatDpi);
        outline.flatSize =
            QSize(static_cast<int>(std::lround(width)), static_cast<int>(std::lround(width / shape)));
    }
    return outline;
}

// The convincing outlines that may be the document: largest first, none inside another, each holding its
// print.
std::vector<Candidate> PlausibleOutlines(std::vector<Candidate> found, const cv::Mat& small) {
    std::sort(found.begin(), found.end(),
              [](const Candidate& a, const Candidate& b) { return a.area > b.area; });
    const double hair = 0.01 * std::max(small.cols, small.rows);
    const std::vector<cv::Point2f> marks = PrintMarks(small);
    std::vector<Candidate> kept;
    for (const Candidate& c : found) {
        const bool inner = std::any_of(kept.begin(), kept.end(), [&](const Candidate& outer) {
            return Within(c.quad, outer.quad, hair);
        });
        if (!inner && HoldsItsPrint(c.quad, marks))
            kept.push_back(c);
    }
    return kept;
}

} // namespace

std::vector<DocumentOutline> FindDocumentOutlines(const QImage& picture, int statedDpi) {
    if (picture.isNull())
        return {};
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const double scale = std::min(1.0, kSearchLongSide / std::max(grey.width(), grey.height()));
    cv::Mat small;
    cv::resize(WrapGrey(grey), small, cv::Size(), scale, scale, cv::INTER_AREA);
    cv::GaussianBlur(small, small, cv::Size(5, 5), 0);
    // Edges as faint as a light card's on a white lid; the edge map, thickened, closes small gaps.
    cv::Mat edges;
    cv::Canny(small, edges, 10, 30, 3, true);
    cv::Mat edgesNear;
    cv::dilate(edges, edgesNear, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(5, 5)));
    cv::Mat closed;
    cv::dilate(edges, closed, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    std::vector<Candidate> found;
    CollectConvincing(closed, edgesNear, found);
    // A light document on a dark desk, where light falling off blurs its edges: the light part itself.
    cv::Mat light;
    cv::threshold(small, light, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    CollectConvincing(light, edgesNear, found);
    const std::vector<Candidate> plausible = PlausibleOutlines(std::move(found), small);
    // A document filling the scan as it lies, upright or only turned, is read as it is; what lies within
    // it is print on it.
    if (plausible.empty() || ((Upright(plausible.front().quad) || OnlyTurned(plausible.front().quad)) &&
                              plausible.front().area > 0.45 * small.cols * small.rows))
        return {};
    std::vector<DocumentOutline> outlines;
    for (const Candidate& c : plausible)
        outlines.push_back(OutlineOf(c.quad, scale, statedDpi));
    return outlines;
}

std::optional<DocumentOutline> FindDocumentOutline(const QImage& picture, int statedDpi) {
    std::vector<DocumentOutline> outlines = FindDocumentOutlines(picture, statedDpi);
    if (outlines.empty())
        return std::nullopt;
    return outlines.front();
}

QImage FlattenDocument(const QImage& picture, const DocumentOutline& outline) {
    const bool grey = picture.format() == QImage::Format_Grayscale8;
    const QImage source = grey ? picture : picture.convertToFormat(QImage::Format_RGB32);
    // A margin of the picture around the document, so that print at its very edge is not cut by an outline
    // a pixel or two inside.
    const int margin = std::max(4, outline.flatSize.width() / 80);
    const float w = static_cast<float>(outline.flatSize.width()),
                h = static_cast<float>(outline.flatSize.height());
    const float m = static_cast<float>(margin);
    cv::Point2f from[4], to[4] = {{m, m}, {m + w, m}, {m + w, m + h}, {m, m + h}};
    for (int i = 0; i < 4; ++i)
        from[i] = cv::Point2f(static_cast<float>(outline.corners[i].x()),
                              static_cast<float>(outline.corners[i].y()));
    const cv::Mat transform = cv::getPerspectiveTransform(from, to);
    QImage flat(outline.flatSize.width() + 2 * margin, outline.flatSize.height() + 2 * margin,
                source.format());
    const int type = grey ? CV_8UC1 : CV_8UC4;
    const cv::Mat in(source.height(), source.width(), type, const_cast<uchar*>(source.constBits()),
                     static_cast<size_t>(source.bytesPerLine()));
    cv::Mat out(flat.height(), flat.width(), type, flat.bits(), static_cast<size_t>(flat.bytesPerLine()));
    // Shrinking a large photograph by more than half: smooth first, or the print's strokes alias.
    const double shrink = w / std::max(Length(from[0], from[1]), 1.0);
    if (shrink < 0.5) {
        cv::Mat smooth;
        cv::GaussianBlur(in, smooth, cv::Size(0, 0), 0.5 / shrink);
        cv::warpPerspective(smooth, out, transform, out.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    } else {
        cv::warpPerspective(in, out, transform, out.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    }
    const int dotsPerMeter = static_cast<int>(std::lround(outline.dpi / 0.0254));
    flat.setDotsPerMeterX(dotsPerMeter);
    flat.setDotsPerMeterY(dotsPerMeter);
    return flat;
}
