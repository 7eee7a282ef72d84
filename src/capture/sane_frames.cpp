/*
 * Gathers the bytes SANE sends for one scan and decodes them into a QImage. Each frame begins with
 * beginFrame, which stores its parameters, picks the buffer to fill (the single one, or its
 * channel's own in three-pass scans) and checks the size limit. append then grows that buffer, and
 * percentDone reads how full it is. image decodes only whole lines, so it also works on a scan
 * that stopped early.
 */
#include "capture/sane_frames.h"

#include "core/eexception.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {
// One sample scaled to 0..255. In one-bit grey data a set bit is black.
int sample(const uchar* line, int index, int depth, bool invertBits) {
    switch (depth) {
    case 1: {
        // Bit 7 of each byte is the leftmost sample: index 10 reads byte 1, shifted right by 5.
        const bool set = (line[index / 8] >> (7 - index % 8)) & 1;
        // Grey data inverts, so a set bit gives 0 and a clear one 255; in colour a set bit is full
        // intensity.
        return set != invertBits ? 255 : 0;
    }
    case 16: {
        std::uint16_t value = 0;
        std::memcpy(&value, line + 2 * index, 2); // host byte order
        // Only the high byte survives: 0xABCD becomes 0xAB.
        return value >> 8;
    }
    default:
        return line[index];
    }
}
} // namespace

void SaneFrames::beginFrame(const SANE_Parameters& parameters) {
    // Checked before any state changes, so a refused frame leaves the previous parameters in
    // place.
    if (parameters.depth != 1 && parameters.depth != 8 && parameters.depth != 16) {
        RaiseError(QStringLiteral("Tarayıcı desteklenmeyen bir renk derinliği gönderdi: %1 bit")
                       .arg(parameters.depth));
    }
    parameters_ = parameters;
    ++framesBegun_;
    switch (parameters.format) {
    case SANE_FRAME_GRAY:
        colour_ = false;
        current_ = 0;
        break;
    case SANE_FRAME_RGB:
        colour_ = true;
        current_ = 0;
        break;
    case SANE_FRAME_RED:
    case SANE_FRAME_GREEN:
    case SANE_FRAME_BLUE:
        colour_ = true;
        // Nothing here clears threePass_, so it holds for every later frame of this object.
        threePass_ = true;
        current_ = channelOf(parameters.format);
        break;
    default:
        RaiseError(QStringLiteral("Tarayıcı desteklenmeyen bir görüntü biçimi gönderdi."));
    }
    data_[current_].clear();
    // The limit covers the whole scan: with 3000 bytes per line and 1000 lines, a three-pass frame
    // counts as 9,000,000 bytes. With the height unknown the product is 0, and only append
    // enforces the limit.
    if (expectedFrameBytes() * (threePass_ ? 3 : 1) > byteLimit_) {
        RaiseError(QStringLiteral("Taranan görüntü çok büyük; daha düşük bir çözünürlük seçiniz."));
    }
    if (parameters.lines > 0) {
        data_[current_].reserve(expectedFrameBytes());
    }
}

int SaneFrames::channelOf(SANE_Frame format) const {
    return format == SANE_FRAME_RED ? 0 : format == SANE_FRAME_GREEN ? 1 : 2;
}

qint64 SaneFrames::expectedFrameBytes() const {
    return parameters_.lines > 0 ? qint64(parameters_.bytes_per_line) * parameters_.lines : 0;
}

void SaneFrames::append(const SANE_Byte* data, int length) {
    QByteArray& target = data_[current_];
    // In three-pass scans each channel may use a third of the limit, which also bounds data of
    // unknown height.
    if (target.size() + length > byteLimit_ / (threePass_ ? 3 : 1)) {
        RaiseError(QStringLiteral("Taranan görüntü çok büyük; daha düşük bir çözünürlük seçiniz."));
    }
    target.append(reinterpret_cast<const char*>(data), length);
}

int SaneFrames::percentDone() const {
    const qint64 expected = expectedFrameBytes();
    if (expected <= 0) {
        return 0;
    }
    const int frames = threePass_ ? 3 : 1;
    // Three-pass, second frame half read: done is 1 and frame 0.5, giving 100 × 1.5 / 3 = 50.
    const int done = std::min(framesBegun_, frames) - 1;
    const double frame = std::min(1.0, double(data_[current_].size()) / double(expected));
    return static_cast<int>(100.0 * (done + frame) / frames);
}

QImage SaneFrames::image() const {
    const int bytesPerLine = parameters_.bytes_per_line;
    const int width = parameters_.pixels_per_line;
    if (bytesPerLine <= 0 || width <= 0) {
        return {};
    }
    // Counts whole lines only, so a trailing partial line is dropped; in three-pass scans the
    // shortest channel sets the height, and bytes past the announced height are ignored.
    qint64 lines = data_[threePass_ ? 0 : current_].size() / bytesPerLine;
    if (threePass_) {
        for (const QByteArray& channel : data_) {
            lines = std::min<qint64>(lines, channel.size() / bytesPerLine);
        }
    }
    if (parameters_.lines > 0) {
        lines = std::min<qint64>(lines, parameters_.lines);
    }
    if (lines <= 0) {
        return {};
    }
    const int depth = parameters_.depth;
    const bool invertGreyBits = depth == 1 && !colour_;
    QImage image(width, static_cast<int>(lines), colour_ ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    if (image.isNull()) {
        RaiseError(QStringLiteral("Taranan görüntü için bellek ayrılamadı."));
    }
    for (int y = 0; y < image.height(); ++y) {
        uchar* out = image.scanLine(y);
        // Copies width or 3×width bytes per row and ignores any further bytes of the line.
        if (depth == 8 && !threePass_) {
            // Eight-bit lines already have the image's layout.
            std::memcpy(out, data_[current_].constData() + qint64(y) * bytesPerLine,
                        colour_ ? 3 * width : width);
        } else if (!colour_) {
            const auto* line =
                reinterpret_cast<const uchar*>(data_[current_].constData()) + qint64(y) * bytesPerLine;
            for (int x = 0; x < width; ++x) {
                out[x] = static_cast<uchar>(sample(line, x, depth, invertGreyBits));
            }
        } else if (!threePass_) {
            const auto* line =
                reinterpret_cast<const uchar*>(data_[current_].constData()) + qint64(y) * bytesPerLine;
            for (int i = 0; i < 3 * width; ++i) {
                out[i] = static_cast<uchar>(sample(line, i, depth, false));
            }
        } else {
            for (int c = 0; c < 3; ++c) {
                const auto* line =
                    reinterpret_cast<const uchar*>(data_[c].constData()) + qint64(y) * bytesPerLine;
                for (int x = 0; x < width; ++x) {
                    // Each channel buffer holds one sample per pixel; they are woven into RGB
                    // order at 3x + c.
                    out[3 * x + c] = static_cast<uchar>(sample(line, x, depth, false));
                }
            }
        }
    }
    return image;
}
