#pragma once

#include "capture/scanner.h"
#include "config/settings.h"
#include "core/cancel_token.h"
#include "core/desk_state.h"
#include "core/image_slots.h"

#include <functional>

// What a scanner intake needs from the program around it.
struct ScannerIntake {
    Scanner& scanner;
    const Settings& settings;
    // Takes the scanner used and the resolution chosen.
    DeskState& state;
    // Runs a blocking device step and waits for it; the window runs it off its thread and keeps
    // painting meanwhile. Errors of the step are raised again on the caller's thread.
    std::function<void(const std::function<void()>& step)> runBlocking;
    // Scan progress; called on the thread that runs the device step.
    ScanProgress progress;
    // Raised to stop the scan between the device's reads.
    CancelToken cancel = CancelToken();
};

// How an acquisition ended.
enum class ScanEnd {
    Scanned,
    // The device delivered no page (no paper, cancelled at the device).
    NoPage,
    // The intake's token was raised.
    Cancelled,
    // No scanner is configured yet: the caller asks for the access password and, when it is right,
    // opens the settings window.
    NoScannerChosen,
    // The configured scanner is not among the attached ones.
    ScannerNotInstalled,
};

// What an acquisition came to and what the operator is to be told of it: the status-bar text, then
// the message, each only when not empty.
struct ScanOutcome {
    ScanEnd end = ScanEnd::NoPage;
    QString status;
    QString message;
    bool scanned() const { return end == ScanEnd::Scanned; }
};

// Acquires one page from the configured scanner into the view: device chosen by its exact name
// (the last of equal names wins), resolution from the device's list, white border cut away and the
// page given a quarter turn. The caller shows kScanningStatus before it starts. A source list that
// is empty raises kNoScannerAttached.
ScanOutcome AcquireFromScanner(ImageSlots& slots, ImageSlot view, const ScannerIntake& intake);

// The texts of the intake, for the places that check them.
inline const QString kScanningStatus = QStringLiteral("Kimlik Taranıyor...");
inline const QString kChooseScannerFirst = QStringLiteral("Lütfen Önce Tarayıcıyı Seçiniz");
inline const QString kNoScannerAttached = QStringLiteral("Bağlı Tarayıcı Bulunamadı!");
inline const QString kScannerNotInstalledSuffix =
    QStringLiteral(" Adlı Tarayıcı Yüklü Değil ! Lütfen Önce Yükleyiniz.");
