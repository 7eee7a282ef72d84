#include "ui/window_scanner.h"

#include "capture/acquire_from_scanner.h"
#include "capture/blocking_step.h"
#include "capture/sane_scanner.h"
#include "core/image_slots.h"
#include "core/prompter.h"

#include <QPointer>

WindowScanner::WindowScanner(const Settings& settings, DeskState& state, Prompter& prompter,
                             ImageSlots& slots, std::function<void()> chooseScanner, QObject* parent)
    : QObject(parent), settings_(settings), state_(state), prompter_(prompter), slots_(slots),
      chooseScanner_(std::move(chooseScanner)) {}

WindowScanner::~WindowScanner() = default;

Scanner& WindowScanner::scanner() {
    if (!scanner_) {
        scanner_ = std::make_unique<SaneScanner>();
    }
    return *scanner_;
}

bool WindowScanner::acquire() {
    // Progress that arrives after the scan has ended must not overwrite later status texts.
    progressShown_ = true;
    struct EndProgress {
        bool& shown;
        ~EndProgress() { shown = false; }
    } endProgress{progressShown_};
    const QPointer<WindowScanner> self(this);
    ScannerIntake intake{
        scanner(), settings_, state_, prompter_, chooseScanner_, RunBlockingStep, [self](int percent) {
            QMetaObject::invokeMethod(
                self,
                [self, percent] {
                    if (self) {
                        self->showProgress(percent);
                    }
                },
                Qt::QueuedConnection);
        }};
    return AcquireFromScanner(slots_, ImageSlot::Work, intake);
}

void WindowScanner::showProgress(int percent) {
    if (progressShown_) {
        prompter_.ShowStatus(kScanningStatus + QStringLiteral(" %") + QString::number(percent));
    }
}

QStringList WindowScanner::names() {
    std::vector<ScanSource> sources;
    RunBlockingStep([&] { sources = scanner().sources(); });
    QStringList names;
    // The scan opens the last device of the chosen name, so devices that share one name are one choice.
    for (const ScanSource& source : sources) {
        if (!names.contains(source.name)) {
            names << source.name;
        }
    }
    return names;
}
