#include "capture/even_light.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

namespace {

cv::Mat Wrap(const QImage& image, int type) {
    return cv::Mat(image.height(), image.width(), type, const_cast<uchar*>(image.constBits()),
                   static_cast<size_t>(image.bytesPerLine()));
}

// How far the print lies below the paper in one channel: the paper's level (the median) less the level
// of the darkest few hundredths, the print.
double InkContrast(const cv::Mat& channel) {
    const int bins = 256;
    const float range[] = {0, 256};
    const float* ranges[] = {range};
    cv::Mat histogram;
    cv::calcHist(&channel, 1, nullptr, cv::Mat(), histogram, 1, &bins, ranges);
    const double total = static_cast<double>(channel.total());
    double seen = 0;
    int dark = -1, median = -1;
    for (int v = 0; v < bins && median < 0; ++v) {
        seen += histogram.at<float>(v);
        if (dark < 0 && seen >= 0.02 * total)
            dark = v;
        if (seen >= 0.5 * total)
            median = v;
    }
    return median - dark;
}

cv::Mat MostContrastingChannel(const QImage& picture) {
    if (picture.format() == QImage::Format_Grayscale8)
        return Wrap(picture, CV_8UC1).clone();
    const QImage colour = picture.convertToFormat(QImage::Format_RGB32);
    std::vector<cv::Mat> channels;
    cv::split(Wrap(colour, CV_8UC4), channels);
    channels.resize(3);
    cv::Mat grey;
    cv::cvtColor(Wrap(colour, CV_8UC4), grey, cv::COLOR_BGRA2GRAY);
    channels.push_back(grey);
    return *std::max_element(channels.begin(), channels.end(), [](const cv::Mat& a, const cv::Mat& b) {
        return InkContrast(a) < InkContrast(b);
    });
}

} // namespace

QImage EvenLight(const QImage& picture) {
    if (picture.isNull())
        return picture;
    const cv::Mat channel = MostContrastingChannel(picture);
    // The paper's light: print closed over on a small copy (a closing wider than any stroke), then smoothed.
    const double scale = std::min(1.0, 400.0 / std::max(channel.cols, channel.rows));
    cv::Mat small;
    cv::resize(channel, small, cv::Size(), scale, scale, cv::INTER_AREA);
    const int reach = std::max(3, static_cast<int>(std::lround(0.03 * std::max(small.cols, small.rows))));
    cv::morphologyEx(small, small, cv::MORPH_CLOSE,
                     cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * reach + 1, 2 * reach + 1)));
    cv::GaussianBlur(small, small, cv::Size(0, 0), reach);
    cv::Mat paper;
    cv::resize(small, paper, channel.size(), 0, 0, cv::INTER_LINEAR);
    cv::Mat even;
    cv::divide(channel, cv::max(paper, 1), even, 255.0, CV_8U);
    // Faint print that is no text (fine lines behind it, the remains of a halo) fades into the paper.
    cv::Mat lookup(1, 256, CV_8U);
    for (int v = 0; v < 256; ++v)
        lookup.at<uchar>(v) = cv::saturate_cast<uchar>(v >= 235 ? 255 : v * 255.0 / 235.0);
    cv::LUT(even, lookup, even);
    QImage out(even.cols, even.rows, QImage::Format_Grayscale8);
    for (int y = 0; y < even.rows; ++y)
        std::copy_n(even.ptr<uchar>(y), even.cols, out.scanLine(y));
    out.setDotsPerMeterX(picture.dotsPerMeterX());
    out.setDotsPerMeterY(picture.dotsPerMeterY());
    return out;
}
