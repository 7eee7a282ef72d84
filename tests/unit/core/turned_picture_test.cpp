#include "core/turned_picture.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <gtest/gtest.h>

namespace {

// A light page with a dark block right of its centre, at 300 dpi.
QImage PageWithBlock() {
    QImage page(300, 200, QImage::Format_RGB32);
    page.fill(QColor(200, 200, 200));
    for (int y = 90; y < 110; ++y)
        for (int x = 250; x < 270; ++x)
            page.setPixel(x, y, qRgb(0, 0, 0));
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    return page;
}

QPointF DarkCentre(const QImage& image) {
    double sx = 0, sy = 0, n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                sx += x;
                sy += y;
                ++n;
            }
    return n > 0 ? QPointF(sx / n, sy / n) : QPointF(-1, -1);
}

// The page the text model reads (grey) and the colour picture archived turn alike, clockwise for positive
// angles, onto a canvas that holds the whole page, with white where the page does not reach.
TEST(TurnedOnWhite, GreyAndColourTurnAlikeClockwiseOntoWhite) {
    const QImage colour = PageWithBlock();
    const QImage grey = colour.convertToFormat(QImage::Format_Grayscale8);
    const struct {
        double degrees;
        QSize size;
    } cases[] = {{5, {317, 226}}, {-5, {317, 226}}, {30, {360, 324}}, {90, {200, 300}}};
    for (const auto& c : cases) {
        const QImage turnedGrey = TurnedOnWhite(grey, c.degrees);
        const QImage turnedColour = TurnedOnWhite(colour, c.degrees);
        EXPECT_EQ(turnedGrey.format(), QImage::Format_Grayscale8);
        EXPECT_EQ(turnedColour.format(), QImage::Format_RGB32);
        EXPECT_EQ(turnedGrey.size(), c.size) << c.degrees;
        EXPECT_EQ(turnedColour.size(), c.size) << c.degrees;
        EXPECT_EQ(turnedGrey.dotsPerMeterX(), 11811);
        const QPointF g = DarkCentre(turnedGrey), k = DarkCentre(turnedColour);
        EXPECT_NEAR(g.x(), k.x(), 0.5) << c.degrees;
        EXPECT_NEAR(g.y(), k.y(), 0.5) << c.degrees;
        // The block lies right of the centre: turned clockwise it goes down, counter-clockwise up.
        const double below = g.y() - c.size.height() / 2.0;
        EXPECT_TRUE(c.degrees > 0 ? below > 5 : below < -5) << c.degrees << " " << below;
        if (c.degrees != 90) {
            EXPECT_EQ(qGray(turnedGrey.pixel(0, 0)), 255) << c.degrees;
            EXPECT_EQ(turnedColour.pixel(0, 0) & 0xFFFFFFu, 0xFFFFFFu) << c.degrees;
        }
    }
    EXPECT_TRUE(TurnedOnWhite(QImage(), 5).isNull());
}

} // namespace
