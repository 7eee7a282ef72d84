#include "capture/image_operations.h"
#include "ocr/ocr_engine.h"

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
