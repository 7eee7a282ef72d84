/*
 * Connects a lazily made scanner to the window's status bar and image slots. The first use creates
 * the scanner through the factory, and the same scanner serves later scans and source listings.
 * acquire runs the scan through the blocking step. Progress callbacks are queued back to this
 * object's thread and shown only while the scan is still running. The outcome's status and message
 * are then reported, and the chooser runs if no scanner was chosen.
 */
#include "ui/window_scanner.h"

#include "capture/acquire_from_scanner.h"
#include "capture/blocking_step.h"
#include "core/image_slots.h"
#include "core/prompter.h"

#include <QPointer>

WindowScanner::WindowScanner(std::function<std::unique_ptr<Scanner>()> makeScanner, const Settings& settings,
                             DeskState& state, Prompter& prompter, ImageSlots& slots,
                             std::function<void()> chooseScanner, QObject* parent)
    : QObject(parent), settings_(settings), state_(state), prompter_(prompter), slots_(slots),
      chooseScanner_(std::move(chooseScanner)), makeScanner_(std::move(makeScanner)) {}

WindowScanner::~WindowScanner() = default;

// The scanner is made on first use and kept for this object's lifetime.
Scanner& WindowScanner::scanner() {
    if (!scanner_) {
        scanner_ = makeScanner_();
    }
    return *scanner_;
}

bool WindowScanner::acquire() {
    // Progress that arrives after the scan has ended must not overwrite later status texts.
    progressShown_ = true;
    // The guard's destructor clears the flag on every way out of acquire, a thrown exception
    // included.
    struct EndProgress {
        bool& shown;
        ~EndProgress() { shown = false; }
    } endProgress{progressShown_};
    const QPointer<WindowScanner> self(this);
    // The callback may run on another thread. It queues the update onto this object's thread, and
    // the QPointer drops updates that arrive after this object is gone.
    ScannerIntake intake{scanner(), settings_, state_, RunBlockingStep, [self](int percent) {
                             QMetaObject::invokeMethod(
                                 self,
                                 [self, percent] {
                                     if (self) {
                                         self->showProgress(percent);
                                     }
                                 },
                                 Qt::QueuedConnection);
                         }};
    prompter_.ShowStatus(kScanningStatus);
    const ScanOutcome outcome = AcquireFromScanner(slots_, ImageSlot::Work, intake);
    if (!outcome.status.isEmpty()) {
        prompter_.ShowStatus(outcome.status);
    }
    if (!outcome.message.isEmpty()) {
        prompter_.ShowMessage(outcome.message);
    }
    // The chooser is called only for this ending, and only when one was given.
    if (outcome.end == ScanEnd::NoScannerChosen && chooseScanner_) {
        chooseScanner_();
    }
    return outcome.scanned();
}

void WindowScanner::showProgress(int percent) {
    if (progressShown_) {
        // For example, 30 percent shows the scanning status followed by " %30".
        prompter_.ShowStatus(kScanningStatus + QStringLiteral(" %") + QString::number(percent));
    }
}

QStringList WindowScanner::names() {
    std::vector<ScanSource> sources;
    // Listing sources may block, so it runs through the same blocking step as a scan.
    RunBlockingStep([&] { sources = scanner().sources(); });
    QStringList names;
    // The scan opens the last device of the chosen name, so devices that share one name are one choice.
    for (const ScanSource& source : sources) {
        // Names keep the order in which they were first seen. Sources named A, B, A give the list
        // A, B.
        if (!names.contains(source.name)) {
            names << source.name;
        }
    }
    return names;
}
