#include "capture/jpeg_completeness.h"

namespace {

constexpr unsigned char kMarker = 0xFF;
constexpr unsigned char kEndOfImage = 0xD9;
constexpr unsigned char kStartOfScan = 0xDA;

unsigned char at(const QByteArray& data, qsizetype i) {
    return static_cast<unsigned char>(data.at(i));
}

// Markers that stand alone, with no length after them: the restart markers and TEM.
bool standsAlone(unsigned char marker) {
    return (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01;
}

// From the first byte of a scan's coded data to the marker that ends it; size when none does.
qsizetype endOfCodedData(const QByteArray& data, qsizetype pos) {
    while (pos + 1 < data.size()) {
        if (at(data, pos) == kMarker) {
            const unsigned char next = at(data, pos + 1);
            // A stuffed zero, a restart marker or a fill byte belongs to the coded data.
            if (next != 0x00 && !standsAlone(next) && next != kMarker) {
                return pos;
            }
        }
        ++pos;
    }
    return data.size();
}

} // namespace

bool JpegRunsToItsEnd(const QByteArray& data) {
    if (data.size() < 4 || at(data, 0) != kMarker || at(data, 1) != 0xD8) {
        return true;
    }
    qsizetype pos = 2;
    while (pos < data.size()) {
        if (at(data, pos) != kMarker) {
            return false;
        }
        while (pos < data.size() && at(data, pos) == kMarker) {
            ++pos;
        }
        if (pos >= data.size()) {
            return false;
        }
        const unsigned char marker = at(data, pos++);
        if (marker == kEndOfImage) {
            return true;
        }
        if (standsAlone(marker)) {
            continue;
        }
        if (pos + 2 > data.size()) {
            return false;
        }
        const int length = (at(data, pos) << 8) | at(data, pos + 1);
        if (length < 2 || pos + length > data.size()) {
            return false;
        }
        pos += length;
        if (marker == kStartOfScan) {
            pos = endOfCodedData(data, pos);
        }
    }
    return false;
}
