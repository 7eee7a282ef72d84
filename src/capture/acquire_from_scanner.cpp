/*
 * Takes one page from the configured scanner into an image slot. The scanner name is read from
 * settings into the shared desk state. Each device call (listing sources, opening, setting
 * resolution, acquiring) goes through runStep, so the caller's runBlocking hook can move it off
 * the window's thread. A failure either ends in a message and false, or is raised as an error to
 * the caller.
 */
#include "capture/acquire_from_scanner.h"

#include "capture/image_operations.h"
#include "capture/scan_resolution.h"
#include "core/eexception.h"
#include "core/prompter.h"

#include <optional>

namespace {
void runStep(const ScannerIntake& intake, const std::function<void()>& step) {
    // Without a runBlocking hook the step runs inline on the caller's thread; with one, the hook
    // decides where it runs and waits for it.
    if (intake.runBlocking) {
        intake.runBlocking(step);
    } else {
        step();
    }
}

// Index of the source to use: the last whose name equals the configured one, letter case included.
std::optional<std::size_t> lastExactMatch(const std::vector<ScanSource>& sources, const QString& name) {
    // Stays empty when no name matches; with sources named A, B, A and the name A it ends as 2.
    std::optional<std::size_t> selected;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (sources[i].name == name) {
            selected = i;
        }
    }
    return selected;
}
} // namespace

bool AcquireFromScanner(ImageSlots& slots, ImageSlot view, const ScannerIntake& intake) {
    Prompter& prompter = intake.prompter;
    prompter.ShowStatus(kScanningStatus);
    const QString common = QStringLiteral("Common");
    // Stored in the desk state before the empty check, so an unconfigured scanner leaves an empty
    // name there.
    intake.state.scannerName =
        intake.settings.ReadSetting(kMainSettings, common, QStringLiteral("Default Scanner"), QString());
    const QString name = intake.state.scannerName;
    // With no configured name the operator is told and may pick a scanner, but this call still
    // returns false and does not retry.
    if (name.isEmpty()) {
        prompter.ShowStatus(kChooseScannerFirst);
        prompter.ShowMessage(kChooseScannerFirst);
        if (intake.chooseScanner) {
            intake.chooseScanner();
        }
        return false;
    }

    std::vector<ScanSource> sources;
    runStep(intake, [&] { sources = intake.scanner.sources(); });
    // No sources at all is raised as an error, while a name missing from the list only returns
    // false after a message.
    if (sources.empty()) {
        RaiseError(kNoScannerAttached);
    }
    const std::optional<std::size_t> selected = lastExactMatch(sources, name);
    if (!selected) {
        prompter.ShowMessage(name + kScannerNotInstalledSuffix);
        return false;
    }

    // 300 is used when the setting is absent; the device's own resolution list then decides the
    // value actually used.
    const int wished = intake.settings.ReadInt(kMainSettings, QStringLiteral("Scanner"),
                                               QStringLiteral("Default Resolution"), 300);
    std::unique_ptr<ScannerSession> session;
    int chosen = 0;
    runStep(intake, [&] {
        session = intake.scanner.open(sources[*selected].device);
        chosen = ChooseScanResolution(session->xResolutions(), wished);
    });
    // Recorded in the desk state even when acquiring later fails.
    intake.state.workingResolution = chosen;

    QImage page;
    runStep(intake, [&] {
        session->setResolution(chosen);
        session->requestBorderDetectionAndDeskew();
        page = session->acquire(intake.progress);
        if (!page.isNull()) {
            page = RotateImage(CropWhiteBorder(page), 90);
        }
        // The session is closed inside the same blocking step, so it does not outlive the
        // acquisition.
        session.reset();
    });
    // A null page leaves the slot untouched.
    if (page.isNull()) {
        return false;
    }
    slots.setImage(view, page);
    return true;
}
