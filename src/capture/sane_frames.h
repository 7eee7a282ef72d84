#pragma once

#include <QByteArray>
#include <QImage>
#include <sane/sane.h>

// Collects the frames of one SANE scan and turns them into an image: grey or colour, one pass or
// three, 1, 8 or 16 bits per sample, with or without the height known beforehand.
class SaneFrames {
public:
    // A scan that would need more bytes than byteLimit raises instead of exhausting memory.
    explicit SaneFrames(qint64 byteLimit) : byteLimit_(byteLimit) {}

    void beginFrame(const SANE_Parameters& parameters);
    void append(const SANE_Byte* data, int length);
    // 0 to 100 over all frames expected; 0 while the height is unknown.
    int percentDone() const;
    // Null when no complete line arrived.
    QImage image() const;

private:
    qint64 expectedFrameBytes() const;
    int channelOf(SANE_Frame format) const;

    qint64 byteLimit_;
    SANE_Parameters parameters_{};
    bool colour_ = false;
    bool threePass_ = false;
    int framesBegun_ = 0;
    // One buffer for single-pass data, or one per colour channel.
    QByteArray data_[3];
    int current_ = 0;
};
