/*
 * Tests the cell-by-cell zone reader on rendered images. One test draws every zone symbol in the
 * OCR B face and checks that the glyph features and ranking put the drawn symbol first, sharp,
 * blurred and small. Other tests read the lower part of rendered TD1, TD2 and TD3 documents
 * through ReadZoneCells, ZoneReadingOf and DecodeZone, follow lines that converge towards one end,
 * and let RepairZones add to a hand-built tesseract_page::RawPage the zone that its text model
 * missed.
 */
#include "documents.h"
#include "ocr/zone_band.h"
#include "ocr/zone_cells.h"
#include "ocr/zone_decoder.h"
#include "ocr/zone_glyphs.h"
#include "support/offscreen_gui_suite.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The tests draw with fonts and QPainter, so each one runs under OffscreenGuiSuite.
class ZoneCells : public OffscreenGuiSuite {};

// A line of all 37 symbols in the zone typeface, the capitals capHeight pixels tall, at pitch pixels.
QImage SymbolLine(double capHeight, double pitch) {
    QFont font(QStringLiteral("OCR B"));
    font.setPixelSize(100);
    // The font is set to 100 px only to be measured; scale maps its cap height onto capHeight
    // pixels, and the painter is scaled by it.
    const double scale = capHeight / QFontMetricsF(font).capHeight();
    // Symbol k sits in cell k + 1, leaving an empty cell at each end; the baseline is at 2 *
    // capHeight in an image 3 capHeights tall.
    QImage image(static_cast<int>(pitch * (kZoneSymbolCount + 2)), static_cast<int>(capHeight * 3),
                 QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painter.setFont(font);
    painter.setPen(QColor(30, 30, 30));
    // The advance of '0' stands for every glyph's. Each x is the cell's left edge plus half the
    // spare width, divided by scale because the painter is scaled.
    const double advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('0'));
    for (int k = 0; k < kZoneSymbolCount; ++k)
        painter.drawText(
            QPointF(((k + 1) * pitch + (pitch - advance * scale) / 2) / scale, 2 * capHeight / scale),
            QString(QLatin1Char(kZoneSymbols[k])));
    return image;
}

TEST_F(ZoneCells, ClassifierKnowsEverySymbolSharpBlurredAndSmall) {
    struct Case {
        const char* name;
        double capHeight, pitch;
        bool blurred;
    };
    for (const Case& c :
         {Case{"sharp", 28, 30, false}, Case{"blurred", 28, 30, true}, Case{"small pitch", 10, 12, false}}) {
        QImage line = SymbolLine(c.capHeight, c.pitch);
        if (c.blurred)
            line = JpegRoundTrip(BlurPage(line, 0.4), 35).convertToFormat(QImage::Format_Grayscale8);
        const QImage darkness = InkDarkness(line);
        const std::vector<InkLine> rows = InkLinesOf(darkness);
        ASSERT_EQ(rows.size(), 1u) << c.name;
        for (int k = 0; k < kZoneSymbolCount; ++k) {
            GlyphFeatures features;
            // The glyph's columns are its own cell, (k + 1) to (k + 2) pitches, and its rows run
            // from the ink line's top to bottom + 1.
            ASSERT_TRUE(GlyphFeaturesOf(darkness, (k + 1) * c.pitch, (k + 2) * c.pitch, rows[0].top,
                                        rows[0].bottom + 1, features));
            const std::vector<GlyphScore> ranked = RankGlyph(features);
            // Every symbol is ranked, and the drawn one must beat the runner-up strictly.
            ASSERT_EQ(ranked.size(), static_cast<std::size_t>(kZoneSymbolCount));
            EXPECT_EQ(ranked[0].symbol, QLatin1Char(kZoneSymbols[k])) << c.name << " " << kZoneSymbols[k];
            EXPECT_GT(ranked[0].score, ranked[1].score);
        }
    }
}

TEST_F(ZoneCells, ReadsTheZoneOfEveryDocumentSizeFromItsBand) {
    const MrzPerson person = SamplePerson(1002);
    const std::vector<std::pair<const char*, RenderedDocument>> documents = {
        {"TD1", RenderTd1Card(AsForeignIdCard(person, 1002), 300, 0)},
        {"TD2", RenderTd2Card(AsGermanIdCard(person), 300, 1)},
        {"TD3", RenderPassport(person, 300, 2)},
    };
    for (const auto& [name, doc] : documents) {
        // The lower part of the page: the zone and whatever stands above it; the reader finds the zone's
        // lines.
        const QImage grey =
            JpegRoundTrip(AddNoise(doc.image, 7, 30), 60).convertToFormat(QImage::Format_Grayscale8);
        // The band is the lower half; subtracting height / 2 from the height keeps the last row
        // even when the height is odd.
        const QImage band = grey.copy(0, grey.height() / 2, grey.width(), grey.height() - grey.height() / 2);
        const std::vector<ZoneCellLine> cells = ReadZoneCells(band);
        ASSERT_EQ(cells.size(), static_cast<std::size_t>(doc.zoneLines.size())) << name;
        const ZoneCellReading reading = ZoneReadingOf(cells);
        EXPECT_EQ(DecodeZone(reading.lines, reading.seconds), doc.zoneLines) << name;
        for (const ZoneCellLine& line : cells)
            for (const ZoneCell& cell : line.cells)
                EXPECT_FALSE(cell.ranked.empty()) << name;
    }
}

// The band seen by a camera held at a slant: its lines converge towards the far (right) end, where the band
// is `far` of its height about the middle, so no one turn levels them all.
QImage Converging(const QImage& band, double far) {
    QImage out(band.size(), QImage::Format_Grayscale8);
    out.fill(Qt::white);
    const double middle = band.height() / 2.0;
    for (int x = 0; x < band.width(); ++x) {
        // scale falls from 1 at x = 0 towards far at the right edge. With far 0.8 at that edge,
        // output row middle + 8 takes source row middle + 10, so the content shrinks to 80% of its
        // spread about the middle; rows whose source lies off the band stay white.
        const double scale = 1 - (1 - far) * x / band.width();
        for (int y = 0; y < band.height(); ++y) {
            const int from = static_cast<int>(std::lround(middle + (y - middle) / scale));
            if (from >= 0 && from < band.height())
                out.scanLine(y)[x] = band.constScanLine(from)[x];
        }
    }
    return out;
}

TEST_F(ZoneCells, AZoneWhoseLinesConvergeReadsInRowsAlongEachLine) {
    const RenderedDocument passport = RenderPassport(SamplePerson(1004), 300, 0);
    const QImage grey = passport.image.convertToFormat(QImage::Format_Grayscale8);
    // The band is the bottom quarter of the page, squeezed to 0.8 at its right end.
    const QImage band = Converging(grey.copy(0, grey.height() * 3 / 4, grey.width(), grey.height() / 4), 0.8);
    const auto decode = [&](CellRows rows) {
        // The 2 is the number of zone lines, which a passport has; only the row mode changes
        // between the two reads.
        const ZoneCellReading reading = ZoneReadingOf(ReadZoneCells(band, 2, rows));
        return DecodeZone(reading.lines, reading.seconds);
    };
    // Level rows misread this band, and rows that follow each line read it exactly.
    EXPECT_NE(decode(CellRows::Level), passport.zoneLines);
    EXPECT_EQ(decode(CellRows::AlongEachLine), passport.zoneLines);
}

TEST_F(ZoneCells, FindsAZoneTheTextModelMissedInThePageItself) {
    const RenderedDocument passport = RenderPassport(SamplePerson(1003), 300, 0);
    const QImage grey = passport.image.convertToFormat(QImage::Format_Grayscale8);
    // The text model read the zone with its fillers as blanks and "K": no line looks like a zone line.
    tesseract_page::RawPage page;
    // One text block, one paragraph in block 0 and one line of three words, each symbol with a 10
    // by 10 box at the origin and the value 90.
    page.blocks.push_back(OcrBlockType::Text);
    page.paragraphBlock.push_back(0);
    tesseract_page::RawLine line;
    for (const QString& word :
         {QStringLiteral("P"), QStringLiteral("USACETIN"), QStringLiteral("FATMAKKKKKKKKKKKK")}) {
        std::vector<tesseract_page::RawSymbol> symbols;
        for (QChar c : word)
            symbols.push_back({QString(c), QRect(0, 0, 10, 10), 90});
        line.words.push_back(symbols);
    }
    page.lines.push_back(line);
    const tesseract_page::RawPage before = page;
    // RepairZones gets a callback returning nullptr, the page image, 300 and 1.0; the zone it
    // finds is added as new lines after the original one, the last of them in paragraph 1.
    const QStringList found = RepairZones(
        page, [] { return nullptr; }, grey, 300, 1.0);
    EXPECT_EQ(found, passport.zoneLines);
    ASSERT_EQ(page.lines.size(), 3u);
    EXPECT_EQ(page.lines[1].text(), passport.zoneLines[0]);
    EXPECT_EQ(page.lines[2].paragraph, 1);

    // A page without such a zone gains nothing.
    QImage white(grey.size(), QImage::Format_Grayscale8);
    white.fill(255);
    // A copy of the unrepaired page, checked against a white image, keeps its one line.
    tesseract_page::RawPage plain = before;
    EXPECT_TRUE(RepairZones(
                    plain, [] { return nullptr; }, white, 300, 1.0)
                    .isEmpty());
    EXPECT_EQ(plain.lines.size(), 1u);
}

} // namespace
