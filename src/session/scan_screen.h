#pragma once

#include <QString>
#include <optional>

// How a scan goes on when no scanner has been chosen yet.
enum class IntakeChoice {
    Cancelled,
    Scanner,     // a scanner has been chosen and stored; the scan goes on with it
    PictureFile, // the operator picks a picture file instead
};

// What the scan session asks of the screen around it: the main window, or nothing at all when Vizor
// reads without a window.
class ScanScreen {
public:
    virtual ~ScanScreen() = default;
    // Brings one page from the scanner into the working image; false when none came.
    virtual bool AcquireFromScanner() = 0;
    // Lets the operator pick a picture file; nothing when they cancel.
    virtual std::optional<QString> ChoosePicture() = 0;
    // No scanner chosen yet: lets the operator choose one or a picture file. Nothing when this screen
    // does not ask; the scanner intake then says that no scanner is chosen.
    virtual std::optional<IntakeChoice> ChooseScannerOrPicture() { return std::nullopt; }
    virtual void BringToFront() = 0;
    virtual void Minimise() = 0;
};
