#pragma once

#include <QString>
#include <optional>

// What the scan session asks of the screen around it: the main window, or nothing at all when Vizor
// reads without a window.
class ScanScreen {
public:
    virtual ~ScanScreen() = default;
    // Brings one page from the scanner into the working image; false when none came.
    virtual bool AcquireFromScanner() = 0;
    // Lets the operator pick a picture file; nothing when they cancel.
    virtual std::optional<QString> ChoosePicture() = 0;
    virtual void BringToFront() = 0;
    virtual void Minimise() = 0;
};
