#include "ocr/upright_sample.h"

#include "ocr/tesseract_page.h"

#include <QString>
#include <QTransform>
#include <algorithm>
#include <cstdlib>
#include <tesseract/baseapi.h>
#include <vector>

namespace {

// A stroke edge: two pixels two apart that differ this much in grey. Lighting that changes slowly across a
// photograph moves both alike.
constexpr int kEdgeContrast = 48;
// A row between lines has fewer than this share of the edges of the busiest row near it.
constexpr int kGapShare = 8;
// Mean word confidences closer than this say nothing about up or down.
constexpr int kConfidenceMargin = 12;
// Fillers pointing the other way that tell a zone upside down.
constexpr int kChevronMargin = 4;

bool Edge(const uchar* row, int x) {
    return std::abs(static_cast<int>(row[x]) - static_cast<int>(row[x + 2])) >= kEdgeContrast;
}

int LeftOverRight(const QString& text) {
    return static_cast<int>(text.count(QLatin1Char('<')) - text.count(QLatin1Char('>')));
}

} // namespace

int ChevronDirection(const QString& text) {
    const int chevrons = LeftOverRight(text);
    if (std::abs(chevrons) < kChevronMargin)
        return 0;
    return chevrons > 0 ? 1 : -1;
}

QRect DensestTextStrip(const QImage& grey) {
    const int w = grey.width();
    const int h = grey.height();
    if (w < 8 || h < 8)
        return {};
    std::vector<int> rows(static_cast<std::size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
        const uchar* row = grey.constScanLine(y);
        int count = 0;
        for (int x = 0; x + 2 < w; ++x)
            count += Edge(row, x);
        rows[static_cast<std::size_t>(y)] = count;
    }
    const int height = std::min(h, std::max(40, h / 10));
    long sum = 0;
    for (int y = 0; y < height; ++y)
        sum += rows[static_cast<std::size_t>(y)];
    long best = sum;
    int top = 0;
    for (int y = height; y < h; ++y) {
        sum += rows[static_cast<std::size_t>(y)] - rows[static_cast<std::size_t>(y - height)];
        if (sum > best) {
            best = sum;
            top = y - height + 1;
        }
    }
    if (best == 0)
        return {};
    // The window placed by its edges alone often ends inside a line, and a line cut through reads as
    // noise either way up, with confidences that tell nothing. Its ends move out to the gaps between
    // lines: rows with few edges against the window's busiest row.
    int busiest = 0;
    for (int y = top; y < top + height; ++y)
        busiest = std::max(busiest, rows[static_cast<std::size_t>(y)]);
    const auto inLine = [&rows, busiest](int y) {
        return rows[static_cast<std::size_t>(y)] * kGapShare > busiest;
    };
    int bottom = top + height - 1;
    const int reach = height;
    for (int step = 0; step < reach && top > 0 && inLine(top); ++step)
        --top;
    for (int step = 0; step < reach && bottom < h - 1 && inLine(bottom); ++step)
        ++bottom;
    std::vector<int> columns(static_cast<std::size_t>(w), 0);
    for (int y = top; y <= bottom; ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x + 2 < w; ++x)
            columns[static_cast<std::size_t>(x)] += Edge(row, x);
    }
    int left = 0;
    while (left < w && columns[static_cast<std::size_t>(left)] == 0)
        ++left;
    int right = w - 1;
    while (right > left && columns[static_cast<std::size_t>(right)] == 0)
        --right;
    const int margin = height / 4;
    return QRect(QPoint(left - margin, top), QPoint(right + 2 + margin, bottom)).intersected(grey.rect());
}

int UprightBySample(tesseract::TessBaseAPI& api, const QImage& grey, int dpi) {
    const QRect strip = DensestTextStrip(grey);
    if (strip.isEmpty())
        return 0;
    const QImage asItLies = grey.copy(strip);
    const QImage turned = asItLies.transformed(QTransform().rotate(180));
    const tesseract_page::RawPage upright = tesseract_page::ReadPage(api, asItLies, dpi, {}, 0, 100);
    const tesseract_page::RawPage upsideDown = tesseract_page::ReadPage(api, turned, dpi, {}, 0, 100);
    if (upright.wordCount + upsideDown.wordCount < 2)
        return 0;
    // The chevrons decide where there are enough of them.
    const int chevrons = LeftOverRight(upright.text) - LeftOverRight(upsideDown.text);
    if (std::abs(chevrons) >= kChevronMargin)
        return chevrons > 0 ? 1 : -1;
    const int difference = upright.meanConfidence - upsideDown.meanConfidence;
    if (std::abs(difference) < kConfidenceMargin)
        return 0;
    return difference > 0 ? 1 : -1;
}
