#include "capture/image_operations.h"

#include <QTransform>

QImage RotateImage(const QImage& image, int degrees) {
    degrees %= 360;
    if (image.isNull() || degrees == 0) {
        return image;
    }
    // QTransform turns clockwise on screen for positive angles.
    return image.transformed(QTransform().rotate(-degrees), Qt::FastTransformation);
}

int RotationOfCode(int code) {
    switch (code) {
    case 1:
        return 90;
    case 2:
        return -90;
    case 3:
        return 180;
    default:
        return 0;
    }
}

void RotateByCode(ImageSlots& slots, ImageSlot slot, int code) {
    const int degrees = RotationOfCode(code);
    if (degrees != 0) {
        slots.setImage(slot, RotateImage(slots.image(slot), degrees));
    }
}

namespace {
bool rowIsWhite(const QImage& image, int y, int left, int right) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = left; x <= right; ++x) {
        if ((line[x] & 0x00FFFFFFu) != 0x00FFFFFFu) {
            return false;
        }
    }
    return true;
}

bool columnIsWhite(const QImage& image, int x, int top, int bottom) {
    for (int y = top; y <= bottom; ++y) {
        if ((reinterpret_cast<const QRgb*>(image.constScanLine(y))[x] & 0x00FFFFFFu) != 0x00FFFFFFu) {
            return false;
        }
    }
    return true;
}
} // namespace

QImage CropWhiteBorder(const QImage& image) {
    if (image.isNull()) {
        return image;
    }
    // One pixel layout for the scan; the crop itself is taken from the original.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int top = 0;
    int bottom = rgb.height() - 1;
    int left = 0;
    int right = rgb.width() - 1;
    while (top <= bottom && rowIsWhite(rgb, top, left, right)) {
        ++top;
    }
    if (top > bottom) {
        return image;
    }
    while (rowIsWhite(rgb, bottom, left, right)) {
        --bottom;
    }
    while (columnIsWhite(rgb, left, top, bottom)) {
        ++left;
    }
    while (columnIsWhite(rgb, right, top, bottom)) {
        --right;
    }
    const QRect kept(QPoint(left, top), QPoint(right, bottom));
    return kept == image.rect() ? image : image.copy(kept);
}

void CopyImage(ImageSlots& slots, ImageSlot source, ImageSlot target) {
    slots.setImage(target, slots.image(source));
}

bool CropSlotToSelection(ImageSlots& slots, ImageSlot slot) {
    const QRect selection = slots.selection(slot);
    if (selection.isEmpty()) {
        return false;
    }
    // setImage drops the selection with the old image.
    slots.setImage(slot, slots.image(slot).copy(selection));
    return true;
}
