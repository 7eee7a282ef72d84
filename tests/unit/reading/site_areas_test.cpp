#include "reading/document_kind.h"

#include <QRect>
#include <gtest/gtest.h>

namespace {

// Taught rectangles as the site definitions store them. "0,0,-2147483648,5" is the input the site
// definitions fuzzer found: its right edge overflowed while the exclusive edge was turned inclusive.
TEST(SiteAreas, ReadsTaughtRectanglesOfAnyNumbers) {
    const QRect page(0, 0, 2480, 1748);
    struct Case {
        const char* coordinates;
        QRect onPage; // the area cut out of the page; empty when none
    };
    const Case cases[] = {
        {"10,20,110,70", QRect(10, 20, 100, 50)},
        {" 10 , 20 ,110,70", QRect(10, 20, 100, 50)},
        {"a,b", QRect()},
        {"110,70,10,20", QRect(10, 20, 100, 50)}, // reversed corners: the same area
        {"0,0,-2147483648,5", QRect()},
        {"-2147483648,-2147483648,2147483647,2147483647", page},
        {"2147483647,0,2147483647,10", QRect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coordinates);
        const QRect area = AreaFromCoordinates(QString::fromLatin1(c.coordinates)).intersected(page);
        EXPECT_EQ(area.isEmpty() ? QRect() : area, c.onPage);
    }
    EXPECT_EQ(CoordinatesOfArea(QRect(10, 20, 100, 50)), QStringLiteral("10,20,110,70"));
}

} // namespace
