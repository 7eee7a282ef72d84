#include "capture/image_operations.h"
#include "ocr/ocr_engine.h"
#include "ocr/page_slant.h"

#include <QColor>
#include <QPointF>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Three columns, two rows, every pixel different, so any turn or mirror shows.
QImage marked() {
    QImage image(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            image.setPixel(x, y, qRgb(10 + 40 * x, 10 + 100 * y, 0));
        }
    }
    return image;
}

TEST(ImageOperations, RotationCodesTurnCounterClockwiseForPositiveAngles) {
    const QImage original = marked();
    const QRgb topLeft = original.pixel(0, 0);
    const QRgb topRight = original.pixel(2, 0);
    const QRgb bottomLeft = original.pixel(0, 1);
    const QRgb bottomRight = original.pixel(2, 1);
    struct Case {
        int code;
        QSize size;
        QRgb newTopLeft;
    };
    const Case cases[] = {
        {0, {3, 2}, topLeft},     {1, {2, 3}, topRight}, // 90 degrees: the right edge comes to the top
        {2, {2, 3}, bottomLeft},                         // -90 degrees: the left edge comes to the top
        {3, {3, 2}, bottomRight}, {4, {3, 2}, topLeft},  {-1, {3, 2}, topLeft},
    };
    for (const Case& c : cases) {
        ImageSlots slots;
        slots.setImage(ImageSlot::Front, original);
        RotateByCode(slots, ImageSlot::Front, c.code);
        const QImage turned = slots.image(ImageSlot::Front);
        EXPECT_EQ(turned.size(), c.size) << "code " << c.code;
        EXPECT_EQ(turned.pixel(0, 0), c.newTopLeft) << "code " << c.code;
    }
}

TEST(ImageOperations, RotationByCodeMatchesTheOcrEnginesUprightTurn) {
    const QImage original = marked();
    for (int code = 0; code <= 4; ++code) {
        EXPECT_EQ(RotateImage(original, RotationOfCode(code)).convertToFormat(QImage::Format_RGB32),
                  TurnUpright(original, code).convertToFormat(QImage::Format_RGB32))
            << "code " << code;
    }
    // The quarter turn after a scan is the same turn as code 1.
    EXPECT_EQ(RotateImage(original, 90), RotateImage(original, RotationOfCode(1)));
}

// A light page with a dark block right of its centre.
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

// The archived side picture, colour or grey, is straightened onto white with the print within a pixel of
// where the OCR engine's straightened page has it: the words' boxes fall on it. Positive angles turn
// clockwise.
TEST(ImageOperations, StraighteningPutsThePrintWhereTheOcrEnginesPageHasIt) {
    const QImage colour = PageWithBlock();
    const QImage grey = colour.convertToFormat(QImage::Format_Grayscale8);
    for (const double degrees : {1.5, -5.0, 17.0, -90.0}) {
        const QImage read = Straighten(grey, degrees);
        const QImage archived = StraightenImage(colour, degrees);
        const QImage archivedGrey = StraightenImage(grey, degrees);
        EXPECT_EQ(archived.format(), QImage::Format_RGB32);
        EXPECT_EQ(archivedGrey.format(), QImage::Format_Grayscale8);
        EXPECT_EQ(archived.dotsPerMeterX(), 11811);
        EXPECT_LE(std::abs(archived.width() - read.width()), 1) << degrees;
        EXPECT_LE(std::abs(archived.height() - read.height()), 1) << degrees;
        const QPointF r = DarkCentre(read), a = DarkCentre(archived), g = DarkCentre(archivedGrey);
        EXPECT_NEAR(a.x(), r.x(), 1.0) << degrees;
        EXPECT_NEAR(a.y(), r.y(), 1.0) << degrees;
        EXPECT_NEAR(g.x(), r.x(), 1.0) << degrees;
        EXPECT_NEAR(g.y(), r.y(), 1.0) << degrees;
        // The block lies right of the centre: turned clockwise it goes down.
        EXPECT_EQ(a.y() > archived.height() / 2.0, degrees > 0) << degrees;
        if (std::abs(degrees) != 90.0) {
            EXPECT_EQ(archived.pixel(0, 0) & 0xFFFFFFu, 0xFFFFFFu) << degrees;
        }
    }
    EXPECT_EQ(StraightenImage(colour, 0), colour);
}

TEST(ImageOperations, WhiteBorderCropKeepsEverythingThatIsNotPureWhite) {
    QImage page(20, 10, QImage::Format_RGB32);
    page.fill(Qt::white);
    page.setPixel(5, 3, qRgb(0, 0, 0));
    // Near-white is content: tolerance 0.
    page.setPixel(14, 7, qRgb(255, 255, 254));
    const QImage cropped = CropWhiteBorder(page);
    ASSERT_EQ(cropped.size(), QSize(10, 5));
    EXPECT_EQ(cropped.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(cropped.pixel(9, 4), qRgb(255, 255, 254));

    // White inside the content stays.
    QImage framed(6, 6, QImage::Format_Grayscale8);
    framed.fill(0);
    framed.setPixel(3, 3, qRgb(255, 255, 255));
    EXPECT_EQ(CropWhiteBorder(framed).size(), QSize(6, 6));

    QImage blank(8, 8, QImage::Format_RGB888);
    blank.fill(Qt::white);
    EXPECT_EQ(CropWhiteBorder(blank).size(), QSize(8, 8));
    EXPECT_EQ(CropWhiteBorder(blank).format(), QImage::Format_RGB888);
}

TEST(ImageOperations, CropToSelectionOnlyWithASelection) {
    ImageSlots slots;
    slots.setImage(ImageSlot::Front, marked());
    EXPECT_FALSE(CropSlotToSelection(slots, ImageSlot::Front));
    EXPECT_EQ(slots.image(ImageSlot::Front), marked());

    slots.setSelection(ImageSlot::Front, QRect(1, 0, 2, 2));
    EXPECT_TRUE(CropSlotToSelection(slots, ImageSlot::Front));
    EXPECT_EQ(slots.image(ImageSlot::Front), marked().copy(1, 0, 2, 2));
    EXPECT_TRUE(slots.selection(ImageSlot::Front).isEmpty());
}

TEST(ImageOperations, CopyImageFillsTheTargetOnly) {
    ImageSlots slots;
    slots.setImage(ImageSlot::Work, marked());
    CopyImage(slots, ImageSlot::Work, ImageSlot::Back);
    EXPECT_EQ(slots.image(ImageSlot::Back), marked());
    EXPECT_TRUE(slots.isEmpty(ImageSlot::Front));
}

} // namespace
