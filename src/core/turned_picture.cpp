/*
 * Wraps the pixels in an OpenCV matrix without copying them and widens the canvas to the turned
 * bounding box. It then shifts the rotation so the centre lands at the box's centre, and lets
 * warpAffine write straight into the output QImage.
 */
#include "core/turned_picture.h"

#include <cmath>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

QImage TurnedOnWhite(const QImage& picture, double degrees) {
    if (picture.isNull())
        return picture;
    const bool grey = picture.format() == QImage::Format_Grayscale8;
    // Non-grey pictures become RGB32, four bytes per pixel, to match CV_8UC4 below.
    const QImage source = grey ? picture : picture.convertToFormat(QImage::Format_RGB32);
    const int type = grey ? CV_8UC1 : CV_8UC4;
    const cv::Mat in(source.height(), source.width(), type, const_cast<uchar*>(source.constBits()),
                     static_cast<size_t>(source.bytesPerLine()));
    const double radians = degrees * std::acos(-1.0) / 180;
    // Absolute values give the bounds in any quadrant. For a 100×50 picture turned 90°, c is about
    // 0 and s is 1, so the canvas is 50×100.
    const double c = std::abs(std::cos(radians)), s = std::abs(std::sin(radians));
    const double boundWidth = source.width() * c + source.height() * s;
    const double boundHeight = source.width() * s + source.height() * c;
    // The small subtraction keeps rounding noise such as 50.0000001 from adding a pixel to the
    // canvas.
    const int width = static_cast<int>(std::ceil(boundWidth - 1e-6));
    const int height = static_cast<int>(std::ceil(boundHeight - 1e-6));
    // OpenCV counts angles counter-clockwise on screen and places pixels at whole coordinates; the centre
    // moves to the centre of the turned page's bounds, which start at the canvas's corner.
    cv::Mat turn = cv::getRotationMatrix2D(
        cv::Point2f((source.width() - 1) / 2.0F, (source.height() - 1) / 2.0F), -degrees, 1.0);
    // For the 100×50 picture at 90°, the matrix moves by −25 in x and +25 in y. Without this shift
    // the corners would fall off the canvas.
    turn.at<double>(0, 2) += (boundWidth - source.width()) / 2.0;
    turn.at<double>(1, 2) += (boundHeight - source.height()) / 2.0;
    QImage out(width, height, source.format());
    cv::Mat turned(height, width, type, out.bits(), static_cast<size_t>(out.bytesPerLine()));
    cv::warpAffine(in, turned, turn, turned.size(), cv::INTER_CUBIC, cv::BORDER_CONSTANT,
                   cv::Scalar(255, 255, 255, 255));
    out.setDotsPerMeterX(picture.dotsPerMeterX());
    out.setDotsPerMeterY(picture.dotsPerMeterY());
    return out;
}
