/*
 * Turns, straightens and trims the pictures held in image slots. RotateImage and RotateByCode turn
 * by whole angles, RotationOfCode turning a numeric code into degrees. StraightenImage turns by
 * any angle onto a larger white canvas that holds the whole page, keeping grey pictures grey and
 * the stated resolution. CropWhiteBorder trims pure-white margins, and the slot helpers write
 * their results back through ImageSlots::setImage, which drops the slot's selection.
 */
#include "capture/image_operations.h"

#include <QTransform>
#include <cmath>
#include <numbers>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

QImage RotateImage(const QImage& image, int degrees) {
    // The remainder keeps its sign, so -90 stays -90, while 360 and 720 become 0 and return the
    // picture untouched.
    degrees %= 360;
    if (image.isNull() || degrees == 0) {
        return image;
    }
    // QTransform turns clockwise on screen for positive angles.
    return image.transformed(QTransform().rotate(-degrees), Qt::FastTransformation);
}

// Codes 1, 2 and 3 map to a quarter turn one way, the other way and a half turn; every other code
// means no turn.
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
    // Skipping setImage when nothing turns keeps the slot's selection, which setImage would drop.
    if (degrees != 0) {
        slots.setImage(slot, RotateImage(slots.image(slot), degrees));
    }
}

QImage StraightenImage(const QImage& image, double degrees) {
    if (image.isNull() || degrees == 0) {
        return image;
    }
    const bool grey = image.format() == QImage::Format_Grayscale8;
    const QImage source = grey ? image : image.convertToFormat(QImage::Format_RGB32);
    const int type = grey ? CV_8UC1 : CV_8UC4;
    const cv::Mat in(source.height(), source.width(), type, const_cast<uchar*>(source.constBits()),
                     static_cast<size_t>(source.bytesPerLine()));
    const double radians = degrees * std::numbers::pi / 180;
    // Absolute values give the turned page's bounding box: 1000×600 at 45 degrees spans about
    // 1131.4×1131.4, and at 90 degrees 600×1000.
    const double c = std::abs(std::cos(radians)), s = std::abs(std::sin(radians));
    const double boundWidth = source.width() * c + source.height() * s;
    const double boundHeight = source.width() * s + source.height() * c;
    // OpenCV counts angles counter-clockwise on screen and places pixels at whole coordinates; the centre
    // moves to the centre of the turned page's bounds, which start at the canvas's corner.
    cv::Mat turn = cv::getRotationMatrix2D(
        cv::Point2f((source.width() - 1) / 2.0F, (source.height() - 1) / 2.0F), -degrees, 1.0);
    // Shifts the turned page by half the growth in each direction, so it sits centred in the
    // larger canvas.
    turn.at<double>(0, 2) += (boundWidth - source.width()) / 2.0;
    turn.at<double>(1, 2) += (boundHeight - source.height()) / 2.0;
    // The small epsilon stops rounding error from adding a pixel: at 90 degrees the width is 600
    // plus about 6e-17, which would otherwise round up to 601.
    QImage out(static_cast<int>(std::ceil(boundWidth - 1e-6)),
               static_cast<int>(std::ceil(boundHeight - 1e-6)), source.format());
    cv::Mat turned(out.height(), out.width(), type, out.bits(), static_cast<size_t>(out.bytesPerLine()));
    // The canvas's corners not covered by the page are filled white in every channel.
    cv::warpAffine(in, turned, turn, turned.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                   cv::Scalar(255, 255, 255, 255));
    out.setDotsPerMeterX(image.dotsPerMeterX());
    out.setDotsPerMeterY(image.dotsPerMeterY());
    return out;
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
        // 32-bit layouts compare only the colour bytes, so any alpha value still counts as white.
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
    // A wholly white picture is returned as it is rather than cropped to nothing.
    if (top > bottom) {
        return image;
    }
    // No bound check is needed here: the row at top holds a non-white pixel, so this loop and the
    // column loops below stop at it.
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
    // The same picture comes back when no margin was trimmed.
    return kept == image.rect() ? image : image.copy(kept);
}

void CopyImage(ImageSlots& slots, ImageSlot source, ImageSlot target) {
    slots.setImage(target, slots.image(source));
}

bool CropSlotToSelection(ImageSlots& slots, ImageSlot slot) {
    const QRect selection = slots.selection(slot);
    // An empty selection leaves the image and slot unchanged and reports false.
    if (selection.isEmpty()) {
        return false;
    }
    // setImage drops the selection with the old image.
    slots.setImage(slot, slots.image(slot).copy(selection));
    return true;
}
