/*
 * Tests two helpers on synthetic input: DensestTextStrip, which picks a horizontal strip of a
 * greyscale page, and ChevronDirection, which tells from recognised text whether a zone was read
 * upright (1), upside down (-1) or neither (0). PageWithLines draws each test page from a
 * TextLines layout. The strip test checks only that no line is cut and that at least one line lies
 * wholly inside the strip, not where the strip sits.
 */
#include "ocr/upright_sample.h"

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

namespace {

// Vertical layout in pixels: page height, top of the first line, height of each line, distance
// from one line's top to the next, and the number of lines.
struct TextLines {
    int pageHeight;
    int firstTop;
    int lineHeight;
    int pitch;
    int count;
};

// A white page with a dark border and lines of letters (upright strokes) across it.
QImage PageWithLines(const TextLines& lines) {
    // Each page is 700 wide on grey 235, with border columns 10 and 689 at 40 and strokes at 10.
    QImage page(700, lines.pageHeight, QImage::Format_Grayscale8);
    page.fill(235);
    for (int y = 10; y < page.height() - 10; ++y) {
        page.scanLine(y)[10] = 40;
        page.scanLine(y)[page.width() - 11] = 40;
    }
    for (int line = 0; line < lines.count; ++line) {
        // In the first case the lines span rows 38-60, 74-96 and 110-132; a 49-row window (a tenth
        // of 490) from 38 would end at 86, inside the second line.
        const int top = lines.firstTop + line * lines.pitch;
        for (int y = top; y < top + lines.lineHeight; ++y)
            for (int x = 40; x < page.width() - 40; x += 7)
                for (int dx = 0; dx < 3; ++dx)
                    page.scanLine(y)[x + dx] = 10;
    }
    return page;
}

TEST(DensestTextStrip, HoldsWholeLinesWhereAWindowOfItsHeightWouldCutThem) {
    // The first case is a zone card read at 200 dpi: a window of a tenth of the page ends inside a line.
    const TextLines cases[] = {
        {490, 38, 23, 36, 3},
        {300, 20, 13, 19, 4},
        {1000, 700, 40, 62, 3},
        {600, 100, 70, 80, 2},
    };
    for (const TextLines& lines : cases) {
        const QRect strip = DensestTextStrip(PageWithLines(lines));
        ASSERT_FALSE(strip.isEmpty()) << lines.pageHeight;
        int whole = 0;
        for (int line = 0; line < lines.count; ++line) {
            const int top = lines.firstTop + line * lines.pitch;
            const int bottom = top + lines.lineHeight - 1;
            // Both bottoms are inclusive, so a line that only overlaps the strip fails both tests.
            const bool inside = strip.top() <= top && bottom <= strip.bottom();
            const bool apart = bottom < strip.top() || strip.bottom() < top;
            EXPECT_TRUE(inside || apart)
                << "page " << lines.pageHeight << ", line " << line << " of " << top << "-" << bottom
                << " cut by " << strip.top() << "-" << strip.bottom();
            whole += inside;
        }
        EXPECT_GE(whole, 1) << lines.pageHeight;
    }
    // A page of background only, with neither border nor strokes, must give an empty strip.
    QImage blank(700, 400, QImage::Format_Grayscale8);
    blank.fill(235);
    EXPECT_TRUE(DensestTextStrip(blank).isEmpty());
}

// The second case is the first line's characters in reverse order with '>' for '<'; empty text
// gives 0.
TEST(ChevronDirection, TellsAZoneReadUprightFromOneReadUpsideDown) {
    const struct {
        const char* text;
        int direction;
    } cases[] = {
        {"PASSPORT\nP<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<", 1},
        {">>>>>>>>>>AIRAM>ANNA>>NOSSKIRE>OTU>P", -1},
        // A stray chevron or two in a card's text tells nothing.
        {"Soyadı <ERİKSSON> Adı ANNA <", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChevronDirection(QString::fromUtf8(c.text)), c.direction) << c.text;
}

} // namespace
