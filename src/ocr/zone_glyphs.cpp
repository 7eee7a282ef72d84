/*
 * Turns a grey page into an ink-darkness image, cuts one cell of a zone into a 12 by 16 grid of
 * zero-mean, unit-length features, and ranks the 37 zone symbols by their correlation with the
 * stored prototypes. InkDarkness must run first, because GlyphFeaturesOf reads darkness (0 for
 * paper, larger for more ink) and not grey. RankGlyph then scores the features that
 * GlyphFeaturesOf filled. Darkness is measured against a paper level taken per vertical strip and
 * interpolated per column, then cut below a third of the ink level and stretched. Scoring uses
 * 16-bit integers against the prototype table, whose length the static assertion ties to the
 * symbol and prototype counts.
 */
#include "ocr/zone_glyphs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

#include "ocr/zone_glyph_prototypes.inc"

// RankGlyph indexes the table as symbol times kPrototypesPerSymbol plus k, so any other length
// would leave symbols without prototypes or read past the table's end.
static_assert(sizeof(kPrototypes) / sizeof(kPrototypes[0]) == kZoneSymbolCount * kPrototypesPerSymbol);

// A darkness image's pixels, read without a call per pixel.
struct Pixels {
    const uchar* bits;
    qsizetype stride;
    int width, height;

    explicit Pixels(const QImage& img)
        : bits(img.constBits()), stride(img.bytesPerLine()), width(img.width()), height(img.height()) {}

    // Pixels outside the image read as 0 (no darkness), so a sample at the border fades out and
    // never reads outside the buffer.
    int at(int x, int y) const {
        return x < 0 || y < 0 || x >= width || y >= height ? 0 : bits[y * stride + x];
    }

    // Bilinear sample; 0 outside the image or outside the columns from..to.
    float sample(double x, double y, double from, double to) const {
        // Columns outside from..to give 0. This is how a neighbouring character's ink that leans
        // into the cell is kept out of its features.
        if (x < from || x > to)
            return 0;
        const int x0 = static_cast<int>(std::floor(x));
        const int y0 = static_cast<int>(std::floor(y));
        // Standard bilinear weights: at x = 3.25 column 3 weighs 0.75 and column 4 weighs 0.25.
        const double fx = x - x0, fy = y - y0;
        return static_cast<float>((at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
                                  (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy);
    }
};

// The paper of each vertical strip: the brightness that a tenth of the strip's pixels reach.
std::vector<int> PaperPerStrip(const QImage& grey, int strip, int strips) {
    // Starts every strip at white and keeps at least one entry.
    std::vector<int> paper(static_cast<std::size_t>(std::max(strips, 1)), 255);
    for (int s = 0; s < strips; ++s) {
        int histogram[256] = {};
        int total = 0;
        const int x0 = s * strip, x1 = std::min(grey.width(), x0 + strip);
        for (int y = 0; y < grey.height(); ++y) {
            const uchar* line = grey.constScanLine(y);
            for (int x = x0; x < x1; ++x)
                ++histogram[line[x]];
            total += x1 - x0;
        }
        int seen = 0, level = 255;
        // Walks down from 255 until a tenth of the strip's pixels are at or above the level. In a
        // strip of 1000 pixels where 100 are 230 or brighter, the paper is 230. A few glare pixels
        // therefore cannot set the level.
        while (level > 0 && (seen += histogram[level]) < total / 10)
            --level;
        paper[static_cast<std::size_t>(s)] = level;
    }
    return paper;
}

// The paper of each column: between strip centres the paper level is interpolated, so lighting that falls
// off is followed.
std::vector<int> PaperPerColumn(const std::vector<int>& paper, int width, int strip, int strips) {
    std::vector<int> paperAt(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        // at is the column's position in strips, counted from the first strip's centre. With strip
        // 100, column 99 gives 0.495, about halfway between strips 0 and 1. Columns before the
        // first centre clamp f to 0, and the last strip has s1 equal to s0, so both ends stay
        // flat.
        const double at = (x + 0.5) / strip - 0.5;
        const int s0 = std::clamp(static_cast<int>(std::floor(at)), 0, strips - 1);
        const int s1 = std::min(s0 + 1, strips - 1);
        const double f = std::clamp(at - s0, 0.0, 1.0);
        paperAt[static_cast<std::size_t>(x)] = static_cast<int>(std::lround(
            paper[static_cast<std::size_t>(s0)] * (1 - f) + paper[static_cast<std::size_t>(s1)] * f));
    }
    return paperAt;
}

// The ink's darkness: what the darkest fiftieth of the pixels reach, 40 at least.
int InkLevel(const int (&histogram)[256], int pixels) {
    int seen = 0, ink = 255;
    // Walks down from the darkest level until a fiftieth of all pixels are at or above it. The
    // floor of 40 keeps a page with hardly any ink from stretching faint grain up to full
    // darkness.
    while (ink > 1 && (seen += histogram[ink]) < pixels / 50)
        --ink;
    return std::max(ink, 40);
}

} // namespace

QImage InkDarkness(const QImage& input) {
    const QImage grey = input.format() == QImage::Format_Grayscale8
                            ? input
                            : input.convertToFormat(QImage::Format_Grayscale8);
    QImage out(grey.size(), QImage::Format_Grayscale8);
    // Strips are half the page's height wide and at least 16 pixels. The count rounds up, so the
    // last strip can be narrower.
    const int strip = std::max(16, grey.height() / 2);
    const int strips = (grey.width() + strip - 1) / strip;
    const std::vector<int> paperAt =
        PaperPerColumn(PaperPerStrip(grey, strip, strips), grey.width(), strip, strips);
    // Darkness below a third of the ink's is grain, security print or shade: it counts for nothing, and the
    // darkness above it is stretched over the whole range.
    std::vector<uchar> raw(static_cast<std::size_t>(grey.width()) * static_cast<std::size_t>(grey.height()));
    int histogram[256] = {};
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* in = grey.constScanLine(y);
        uchar* o = raw.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(grey.width());
        for (int x = 0; x < grey.width(); ++x) {
            // A pixel brighter than its column's paper counts as 0.
            o[x] = static_cast<uchar>(std::clamp(paperAt[static_cast<std::size_t>(x)] - in[x], 0, 255));
            ++histogram[o[x]];
        }
    }
    const int ink = InkLevel(histogram, grey.width() * grey.height());
    // With ink 120, floor is 40 and span is 60: darkness 40 maps to 0, 70 maps to 128, and 100 or
    // more maps to 255.
    const double floor = ink / 3.0, span = ink / 2.0;
    uchar map[256];
    for (int v = 0; v < 256; ++v)
        map[v] =
            static_cast<uchar>(std::clamp(static_cast<int>(std::lround((v - floor) * 255 / span)), 0, 255));
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* in = raw.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(grey.width());
        uchar* o = out.scanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            o[x] = map[in[x]];
    }
    return out;
}

bool GlyphFeaturesOf(const QImage& darkness, double cellLeft, double cellRight, double capTop,
                     double baseline, GlyphFeatures& out) {
    const double height = baseline - capTop;
    // Cells under 4 pixels tall or 3 wide are too small to sample.
    if (height < 4 || cellRight - cellLeft < 3)
        return false;
    // The ink's horizontal middle within the cell: columns holding a fair share of the cell's darkest column.
    const int x0 = std::max(0, static_cast<int>(std::floor(cellLeft)));
    const int x1 = std::min(darkness.width() - 1, static_cast<int>(std::ceil(cellRight)));
    const int y0 = std::max(0, static_cast<int>(std::floor(capTop)));
    const int y1 = std::min(darkness.height() - 1, static_cast<int>(std::ceil(baseline)));
    std::vector<int> columns;
    int strongest = 0;
    for (int x = x0; x <= x1; ++x) {
        int sum = 0;
        for (int y = y0; y <= y1; ++y)
            sum += darkness.constScanLine(y)[x];
        columns.push_back(sum);
        strongest = std::max(strongest, sum);
    }
    // A darkest column summing to less than 255 holds under one fully dark pixel's worth of ink,
    // so the cell counts as without ink.
    if (strongest < 255)
        return false;
    int first = -1, last = -1;
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
        if (columns[static_cast<std::size_t>(i)] * 5 >= strongest) {
            if (first < 0)
                first = i;
            last = i;
        }
    const double centre = x0 + (first + last + 1) / 2.0;
    // The window starts a tenth of the height above the cap line and is 1.2 heights tall. For a
    // height of 32 it is 25.6 by 38.4 pixels, and each feature cell is about 2.13 by 2.4.
    const double width = 0.8 * height;
    const double top = capTop - 0.1 * height;
    const double cellW = width / kGlyphColumns;
    const double cellH = 1.2 * height / kGlyphRows;
    const Pixels pixels(darkness);
    double mean = 0;
    for (int r = 0; r < kGlyphRows; ++r)
        for (int c = 0; c < kGlyphColumns; ++c) {
            float sum = 0;
            // Each feature averages nine bilinear samples at the sub-cell centres. The -0.5 turns
            // pixel-edge coordinates into pixel-centre ones, for the samples and the cell's column
            // limits alike.
            for (int sy = 0; sy < 3; ++sy)
                for (int sx = 0; sx < 3; ++sx)
                    sum += pixels.sample(centre - width / 2 + (c + (sx + 0.5) / 3) * cellW - 0.5,
                                         top + (r + (sy + 0.5) / 3) * cellH - 0.5, cellLeft - 0.5,
                                         cellRight - 0.5);
            out[static_cast<std::size_t>(r * kGlyphColumns + c)] = sum / 9;
            mean += sum / 9;
        }
    // With the mean removed and length 1, the dot product with a prototype of the same kind is a
    // correlation, whatever the print's darkness or contrast. A uniform window has a length near 0
    // and is rejected.
    mean /= kGlyphFeatureCount;
    double norm = 0;
    for (float& v : out) {
        v = static_cast<float>(v - mean);
        norm += static_cast<double>(v) * v;
    }
    if (norm <= 1e-6)
        return false;
    const auto scale = static_cast<float>(1 / std::sqrt(norm));
    for (float& v : out)
        v *= scale;
    return true;
}

std::vector<GlyphScore> RankGlyph(const GlyphFeatures& features) {
    // Whole-number products, which the compiler runs several at a time.
    constexpr float kFeatureScale = 4096;
    std::array<std::int16_t, kGlyphFeatureCount> f{};
    for (int i = 0; i < kGlyphFeatureCount; ++i)
        f[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(
            std::lround(std::clamp(features[static_cast<std::size_t>(i)], -1.0f, 1.0f) * kFeatureScale));
    std::vector<GlyphScore> ranked;
    ranked.reserve(kZoneSymbolCount);
    for (int s = 0; s < kZoneSymbolCount; ++s) {
        int best = std::numeric_limits<int>::min();
        for (int k = 0; k < kPrototypesPerSymbol; ++k) {
            const signed char* p = kPrototypes[s * kPrototypesPerSymbol + k];
            int dot = 0;
            for (int i = 0; i < kGlyphFeatureCount; ++i)
                dot += f[static_cast<std::size_t>(i)] * static_cast<std::int16_t>(p[i]);
            // A symbol scores its best prototype, so one close match is enough.
            best = std::max(best, dot);
        }
        // Dividing by both scales turns the integer sum back into a correlation.
        ranked.push_back(
            {QLatin1Char(kZoneSymbols[s]), static_cast<float>(best) / (kFeatureScale * kPrototypeScale)});
    }
    // std::sort is not stable, so symbols with equal scores may come in either order.
    std::sort(ranked.begin(), ranked.end(),
              [](const GlyphScore& a, const GlyphScore& b) { return a.score > b.score; });
    return ranked;
}
