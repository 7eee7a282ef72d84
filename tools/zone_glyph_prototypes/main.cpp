// Writes src/ocr/zone_glyph_prototypes.inc: the prototypes of the zone symbol classifier, made from the
// OCR-B typeface rendered with capitals 9 to 15 and 15 to 36 px tall, in three stroke weights, unblurred and
// blurred to two degrees, with grain and pitches from 0.85 to 1.2 of the typeface's advance. Every rendering
// is a line of all 37 symbols in random order on the zone's grid, measured by the same functions that read a
// zone (InkDarkness, InkLinesOf, GlyphFeaturesOf), so the prototypes see what the reader sees. The same
// font, Qt and standard library give the same table.
//
//   zone_glyph_prototypes OCRB.otf OUT.inc

#include "ocr/zone_cells.h"
#include "ocr/zone_glyphs.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace {

// A box blur of radius r, three times over (close to a Gaussian).
QImage Blur(const QImage& in, int r) {
    // A zero radius, or a negative one, returns the input unchanged.
    if (r <= 0)
        return in;
    // Each pass averages along rows and then along columns, one byte per pixel (Grayscale8). Near
    // the edges the window is cut at the border and n counts only the pixels inside: at x = 0 with
    // r = 2 it covers 0..2, so n = 3. Integer division rounds down.
    QImage img = in;
    for (int pass = 0; pass < 3; ++pass) {
        // tmp takes the row averages, and the column step reads tmp while writing img, so no step
        // reads its own output.
        QImage tmp = img;
        for (int y = 0; y < img.height(); ++y) {
            const uchar* s = img.constScanLine(y);
            uchar* d = tmp.scanLine(y);
            for (int x = 0; x < img.width(); ++x) {
                int sum = 0, n = 0;
                for (int k = std::max(0, x - r); k <= std::min(img.width() - 1, x + r); ++k, ++n)
                    sum += s[k];
                d[x] = static_cast<uchar>(sum / n);
            }
        }
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                int sum = 0, n = 0;
                for (int k = std::max(0, y - r); k <= std::min(img.height() - 1, y + r); ++k, ++n)
                    sum += tmp.constScanLine(k)[x];
                img.scanLine(y)[x] = static_cast<uchar>(sum / n);
            }
    }
    return img;
}

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform lets the tool run without a display. It has to be set before
    // QGuiApplication is made.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: zone_glyph_prototypes OCRB.otf OUT.inc\n");
        return 2;
    }
    // addApplicationFont returns -1 when the font cannot be loaded.
    const int id = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[1]));
    if (id < 0) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    QFont font(QFontDatabase::applicationFontFamilies(id).first());
    // Cap height and advance are measured at 100 px and later scaled by height / capHeight to the
    // wanted capital height.
    font.setPixelSize(100);
    const QFontMetricsF metrics(font);
    const double capHeight = metrics.capHeight();
    const double advance = metrics.horizontalAdvance(QLatin1Char('0'));

    // Prototype groups: size (capitals under or over 15 px) by stroke (as printed, heavier, much heavier) by
    // blur (none, some, much).
    const int sizes = 2, strokes = 3, blurs = 3, samples = 24;
    // 2 × 3 × 3 = 18 groups. sums is indexed s * groups + g, so each symbol's 18 prototypes sit
    // together, in the order the table is written.
    const int groups = sizes * strokes * blurs;
    std::vector<std::vector<double>> sums(static_cast<std::size_t>(kZoneSymbolCount * groups),
                                          std::vector<double>(kGlyphFeatureCount, 0.0));
    // A fixed seed makes each run draw the same samples.
    std::mt19937 random(12);
    std::uniform_real_distribution<double> unit(0, 1);
    std::normal_distribution<double> gauss(0, 1);
    for (int g = 0; g < groups; ++g) {
        // g counts blur fastest, then stroke, then size. For example, g = 13 gives size 13/9 = 1,
        // stroke 13/3 % 3 = 1 and blur 13 % 3 = 1: large, heavier, some blur.
        const int size = g / (strokes * blurs), stroke = g / blurs % strokes, blur = g % blurs;
        for (int n = 0; n < samples; ++n) {
            // Capitals 9 to 15 px tall, or 15 to 36.
            const double height =
                size == 0 ? 9 * std::pow(15.0 / 9, unit(random)) : 15 * std::pow(36.0 / 15, unit(random));
            const double scale = height / capHeight;
            // Pitches from a little under the typeface's advance (a larger print on the same grid) to well
            // over it.
            const double pitch = advance * scale * (0.85 + 0.35 * unit(random));
            // Each symbol is drawn once per line, so each kept sample adds one feature vector to
            // every symbol's sum for its group.
            std::string order(kZoneSymbols, kZoneSymbolCount);
            std::shuffle(order.begin(), order.end(), random);
            // The image is pitch × (count + 2) wide, leaving about one pitch of margin on each
            // side. The baseline at about 2 × height sits inside the 3.5 × height image, and the
            // fractional offsets move glyphs off the pixel grid.
            const double left = pitch + unit(random);
            const double baseline = 2 * height + unit(random);
            QImage image(static_cast<int>(pitch * (kZoneSymbolCount + 2)), static_cast<int>(height * 3.5),
                         QImage::Format_Grayscale8);
            // Paper is 200 to 254 and ink 10 to 69 grey levels.
            const int paper = 200 + static_cast<int>(55 * unit(random));
            const int ink = 10 + static_cast<int>(60 * unit(random));
            image.fill(QColor(paper, paper, paper));
            {
                // The painter is scoped so it has finished before the image is blurred and
                // changed.
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                for (int k = 0; k < kZoneSymbolCount; ++k) {
                    QPainterPath path;
                    path.addText(0, 0, font, QString(QLatin1Char(order[static_cast<std::size_t>(k)])));
                    // The glyph is centred in its cell. The offset (pitch − glyphAdvance)/2 is
                    // negative when the pitch factor is below 1, so glyphs then overhang their
                    // cells.
                    const double glyphAdvance = advance * scale;
                    const QTransform place =
                        QTransform::fromScale(scale, scale) *
                        QTransform::fromTranslate(left + k * pitch + (pitch - glyphAdvance) / 2, baseline);
                    const QPainterPath placed = place.map(path);
                    painter.fillPath(placed, QColor(ink, ink, ink));
                    // Stroking the outline thickens it: by 3–7 % of the height for the heavier
                    // weight and 8–14 % for the much heavier one.
                    if (stroke > 0)
                        painter.strokePath(placed, QPen(QColor(ink, ink, ink),
                                                        height * (stroke == 1 ? 0.03 + 0.04 * unit(random)
                                                                              : 0.08 + 0.06 * unit(random))));
                }
            }
            // For example, a height of 20 with much blur and a factor of 1.0 gives 20 × 0.09 =
            // 1.8, rounded to radius 2.
            const int radius = blur == 0 ? 0
                                         : static_cast<int>(std::lround(height * (blur == 1 ? 0.04 : 0.09) *
                                                                        (0.7 + 0.6 * unit(random))));
            image = Blur(image, radius);
            // The noise is Gaussian with a spread of up to 25 grey levels per image, and each
            // pixel is clamped back into 0..255.
            const double grain = 25 * unit(random);
            for (int y = 0; y < image.height(); ++y) {
                uchar* px = image.scanLine(y);
                for (int x = 0; x < image.width(); ++x)
                    px[x] = static_cast<uchar>(
                        std::clamp(static_cast<int>(std::lround(px[x] + grain * gauss(random))), 0, 255));
            }
            const QImage darkness = InkDarkness(image);
            std::vector<InkLine> lines = InkLinesOf(darkness);
            // Only renderings read as exactly one line are used, so a group can sum fewer than 24
            // samples.
            if (lines.size() != 1) {
                std::fprintf(stderr, "sample %d/%d: %zu lines, skipped\n", g, n, lines.size());
                continue;
            }
            for (int k = 0; k < kZoneSymbolCount; ++k) {
                GlyphFeatures f;
                // Cells are measured at the same x positions they were drawn at, between the
                // line's top and its bottom + 1. A cell whose features cannot be taken adds
                // nothing.
                if (!GlyphFeaturesOf(darkness, left + k * pitch, left + (k + 1) * pitch, lines[0].top,
                                     lines[0].bottom + 1, f))
                    continue;
                // s is the symbol's position in kZoneSymbols, which places the sum in that
                // symbol's block.
                const int s =
                    static_cast<int>(std::string(kZoneSymbols).find(order[static_cast<std::size_t>(k)]));
                auto& sum = sums[static_cast<std::size_t>(s * groups + g)];
                for (int i = 0; i < kGlyphFeatureCount; ++i)
                    sum[static_cast<std::size_t>(i)] += f[static_cast<std::size_t>(i)];
            }
        }
    }
    // Each sum is centred on its own mean and scaled to unit length, so the number of samples
    // added does not matter. A sum of all zeros stays zero, because the norm is floored at 1e-6.
    double largest = 0;
    for (auto& sum : sums) {
        double mean = 0, norm = 0;
        for (double v : sum)
            mean += v;
        mean /= kGlyphFeatureCount;
        for (double& v : sum) {
            v -= mean;
            norm += v * v;
        }
        norm = std::sqrt(std::max(norm, 1e-12));
        for (double& v : sum) {
            v /= norm;
            largest = std::max(largest, std::abs(v));
        }
    }
    // Taking the floor keeps every rounded entry within a signed char: if largest is 0.6, scale is
    // 211, and 0.6 × 211 = 126.6 rounds to 127.
    const double scale = std::floor(127 / largest);
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QTextStream out(&file);
    out << "// Written by tools/zone_glyph_prototypes from the OCR-B typeface; not edited by hand.\n";
    out << "// " << kZoneSymbolCount << " symbols (kZoneSymbols order) x " << groups
        << " prototypes: small or large, by stroke as printed, heavier or much heavier, by no, some or much "
           "blur.\n";
    out << "constexpr int kPrototypesPerSymbol = " << groups << ";\n";
    // The floor gives a whole number, which the stream prints without a decimal point, so ".0f" is
    // added to make a float literal.
    out << "constexpr float kPrototypeScale = " << scale << ".0f;\n";
    out << "// clang-format off\n";
    out << "const signed char kPrototypes[][kGlyphFeatureCount] = {\n";
    // One row is written per sum, in the symbol-major order described by kPrototypesPerSymbol.
    for (const auto& sum : sums) {
        out << "{";
        for (int i = 0; i < kGlyphFeatureCount; ++i)
            out << (i ? "," : "") << static_cast<int>(std::lround(sum[static_cast<std::size_t>(i)] * scale));
        out << "},\n";
    }
    out << "};\n// clang-format on\n";
    return 0;
}
