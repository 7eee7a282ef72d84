#include "capture/image_operations.h"

#include "core/turned_picture.h"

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

QImage StraightenImage(const QImage& image, double degrees) {
    if (image.isNull() || degrees == 0) {
        return image;
    }
    return TurnedOnWhite(image, degrees);
}

namespace {
// Pure white in the layouts scans arrive in: every byte 0xFF for grey and 24-bit colour, the colour
// bytes for 32-bit pixels.
bool isWhite(const uchar* line, int x, QImage::Format format) {
    switch (format) {
    case QImage::Format_Grayscale8:
        return line[x] == 0xFF;
    case QImage::Format_RGB888:
        return line[3 * x] == 0xFF && line[3 * x + 1] == 0xFF && line[3 * x + 2] == 0xFF;
    default:
        return (reinterpret_cast<const QRgb*>(line)[x] & 0x00FFFFFFu) == 0x00FFFFFFu;
    }
}

bool rowIsWhite(const QImage& image, int y, int left, int right) {
    const uchar* line = image.constScanLine(y);
    for (int x = left; x <= right; ++x) {
        if (!isWhite(line, x, image.format())) {
            return false;
        }
    }
    return true;
}

bool columnIsWhite(const QImage& image, int x, int top, int bottom) {
    for (int y = top; y <= bottom; ++y) {
        if (!isWhite(image.constScanLine(y), x, image.format())) {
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
    const QImage::Format format = image.format();
    const bool direct = format == QImage::Format_Grayscale8 || format == QImage::Format_RGB888 ||
                        format == QImage::Format_RGB32 || format == QImage::Format_ARGB32;
    // Other layouts are looked at as 32-bit pixels; the crop itself is taken from the original.
    const QImage scan = direct ? image : image.convertToFormat(QImage::Format_RGB32);
    int top = 0;
    int bottom = scan.height() - 1;
    int left = 0;
    int right = scan.width() - 1;
    while (top <= bottom && rowIsWhite(scan, top, left, right)) {
        ++top;
    }
    if (top > bottom) {
        return image;
    }
    while (rowIsWhite(scan, bottom, left, right)) {
        --bottom;
    }
    while (columnIsWhite(scan, left, top, bottom)) {
        ++left;
    }
    while (columnIsWhite(scan, right, top, bottom)) {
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
