#pragma once

// Uses only the standard library and Win32, so it can be cross-built and tried under Wine on its own.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What a TWAIN data source tells about itself, in the system's ANSI code page.
struct TwainSource {
    std::string manufacturer;
    std::string productName;
};

struct TwainScanRequest {
    std::string productName;
    int dpi = 0; // 0: the source's own
    bool borderDetectionAndDeskew = false;
    std::function<bool()> cancelled;
};

// A scanned page as the bytes of a BMP file; no bytes and no error: the source delivered no page.
struct TwainPage {
    std::vector<std::uint8_t> bmpFile;
    std::string error;
};

// The TWAIN data source manager, loaded when first needed (TWAINDSM.dll, the manager of every
// 64-bit TWAIN driver; else twain_32.dll where the system has that). Each call opens the manager on
// the calling thread with a hidden window of its own, pumps that thread's messages while it works,
// and closes it again, so calls may come from any one worker thread at a time. Sources are driven
// without their own dialogs.
class TwainSourceManager {
public:
    // The sources in the manager's order; error says why there is no list.
    std::vector<TwainSource> Sources(std::string* error);
    // The horizontal resolutions the source offers; empty when it offers no list.
    std::vector<int> XResolutions(const std::string& productName, std::string* error);
    TwainPage Scan(const TwainScanRequest& request);
};

// A BMP file made of a packed device-independent bitmap (header, colour table, pixels), as a
// native transfer delivers it; empty when the block is no such bitmap.
std::vector<std::uint8_t> BmpFileFromPackedDib(const std::uint8_t* dib, std::size_t bytes);
