/*
 * Tests SaneFrames, which gathers SANE frame data into a QImage. beginFrame takes each frame's
 * parameters, append takes bytes in chunks of any size, percentDone reports progress, and image
 * builds the result. The constructor's number is a byte limit, checked both against the size a
 * frame announces and as data arrives.
 */
#include "capture/sane_frames.h"
#include "core/eexception.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

SANE_Parameters parameters(SANE_Frame format, int depth, int width, int lines, bool last = true) {
    SANE_Parameters p{};
    p.format = format;
    p.last_frame = last ? SANE_TRUE : SANE_FALSE;
    p.depth = depth;
    p.pixels_per_line = width;
    p.lines = lines;
    const int samples = width * (format == SANE_FRAME_RGB ? 3 : 1);
    // One-bit lines pack eight samples into each byte, rounded up, so 10 pixels take 2 bytes;
    // other depths take depth/8 bytes per sample.
    p.bytes_per_line = depth == 1 ? (samples + 7) / 8 : samples * depth / 8;
    return p;
}

void feed(SaneFrames& frames, std::vector<SANE_Byte> bytes) {
    // Drivers hand data over in pieces that need not end on a line.
    for (std::size_t at = 0; at < bytes.size(); at += 5) {
        frames.append(bytes.data() + at, static_cast<int>(std::min<std::size_t>(5, bytes.size() - at)));
    }
}

TEST(SaneFrames, GreyDepthsComeOutAsGreyLevels) {
    {
        SaneFrames frames(1 << 20);
        frames.beginFrame(parameters(SANE_FRAME_GRAY, 8, 3, 2));
        feed(frames, {0, 128, 255, 10, 20, 30});
        const QImage image = frames.image();
        ASSERT_EQ(image.size(), QSize(3, 2));
        EXPECT_EQ(qGray(image.pixel(1, 0)), 128);
        EXPECT_EQ(qGray(image.pixel(2, 1)), 30);
    }
    {
        // One-bit grey: a set bit is black; padding bits at the line's end are ignored.
        SaneFrames frames(1 << 20);
        frames.beginFrame(parameters(SANE_FRAME_GRAY, 1, 10, 1));
        // Bits are read from the high end: 1010'0000 sets pixels 0 and 2, and in the second byte
        // bit 6 sets pixel 9 while pixel 8 stays clear; the last six bits pad the line.
        feed(frames, {0b1010'0000, 0b0100'0000});
        const QImage image = frames.image();
        ASSERT_EQ(image.size(), QSize(10, 1));
        EXPECT_EQ(qGray(image.pixel(0, 0)), 0);
        EXPECT_EQ(qGray(image.pixel(1, 0)), 255);
        EXPECT_EQ(qGray(image.pixel(2, 0)), 0);
        EXPECT_EQ(qGray(image.pixel(9, 0)), 0);
        EXPECT_EQ(qGray(image.pixel(8, 0)), 255);
    }
    {
        SaneFrames frames(1 << 20);
        frames.beginFrame(parameters(SANE_FRAME_GRAY, 16, 2, 1));
        // Samples are copied in host byte order, and 0x8000 scaled to eight bits is 128.
        const std::uint16_t samples[2] = {0xFFFF, 0x8000};
        std::vector<SANE_Byte> bytes(4);
        std::memcpy(bytes.data(), samples, 4);
        feed(frames, bytes);
        const QImage image = frames.image();
        EXPECT_EQ(qGray(image.pixel(0, 0)), 255);
        EXPECT_EQ(qGray(image.pixel(1, 0)), 128);
    }
}

TEST(SaneFrames, ColourInOnePassAndInThreePasses) {
    SaneFrames single(1 << 20);
    single.beginFrame(parameters(SANE_FRAME_RGB, 8, 2, 1));
    feed(single, {255, 0, 0, 0, 0, 255});
    QImage image = single.image();
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 255));

    SaneFrames three(1 << 20);
    // Passes may come in any order.
    three.beginFrame(parameters(SANE_FRAME_GREEN, 8, 2, 1, false));
    feed(three, {10, 20});
    // One of three colour passes has arrived, which counts as 33 percent.
    EXPECT_EQ(three.percentDone(), 33);
    three.beginFrame(parameters(SANE_FRAME_BLUE, 8, 2, 1, false));
    feed(three, {30, 40});
    three.beginFrame(parameters(SANE_FRAME_RED, 8, 2, 1, true));
    feed(three, {50, 60});
    EXPECT_EQ(three.percentDone(), 100);
    image = three.image();
    // Red comes from the last pass, green from the first and blue from the second, whatever order
    // they arrived in.
    EXPECT_EQ(image.pixel(0, 0), qRgb(50, 10, 30));
    EXPECT_EQ(image.pixel(1, 0), qRgb(60, 20, 40));
}

TEST(SaneFrames, UnknownHeightTakesTheCompleteLinesThatArrived) {
    SaneFrames frames(1 << 20);
    // A lines value of -1 means the height is unknown, so percentDone stays 0.
    frames.beginFrame(parameters(SANE_FRAME_GRAY, 8, 4, -1));
    EXPECT_EQ(frames.percentDone(), 0);
    // 14 bytes at 4 bytes a line make 3 complete lines, and the 2 bytes left over are dropped.
    feed(frames, std::vector<SANE_Byte>(4 * 3 + 2, 200));
    EXPECT_EQ(frames.image().size(), QSize(4, 3));
}

TEST(SaneFrames, OversizedScanRaisesInsteadOfAllocating) {
    SaneFrames announced(1000);
    // A 100 × 100 RGB frame at 8 bits announces 30000 bytes, beyond the 1000-byte limit, so
    // beginFrame raises before any data arrives.
    EXPECT_THROW(announced.beginFrame(parameters(SANE_FRAME_RGB, 8, 100, 100)), EException);

    SaneFrames growing(1000);
    growing.beginFrame(parameters(SANE_FRAME_GRAY, 8, 100, -1));
    std::vector<SANE_Byte> chunk(600, 0);
    growing.append(chunk.data(), 600);
    // The first 600 bytes fit the limit, and the next 600 bring the total to 1200 and raise.
    EXPECT_THROW(growing.append(chunk.data(), 600), EException);

    SaneFrames odd(1 << 20);
    SANE_Parameters twelveBit = parameters(SANE_FRAME_GRAY, 8, 4, 1);
    twelveBit.depth = 12;
    // A depth of 12 bits is refused with an EException.
    EXPECT_THROW(odd.beginFrame(twelveBit), EException);
}

} // namespace
