#pragma once

#include "capture/scanner.h"
#include "config/settings.h"
#include "core/desk_state.h"
#include "core/image_slots.h"

#include <functional>

class Prompter;

// What a scanner intake needs from the program around it.
struct ScannerIntake {
    Scanner& scanner;
    const Settings& settings;
    // Takes the scanner used and the resolution chosen.
    DeskState& state;
    Prompter& prompter;
    // No scanner configured yet: ask for the access password and, when it is right, open the
    // settings window.
    std::function<void()> chooseScanner;
    // Runs a blocking device step and waits for it; the window runs it off its thread and keeps
    // painting meanwhile. Errors of the step are raised again on the caller's thread.
    std::function<void(const std::function<void()>& step)> runBlocking;
    // Scan progress; called on the thread that runs the device step.
    ScanProgress progress;
};

// Acquires one page from the configured scanner into the view: device chosen by its exact name
// (the last of equal names wins), resolution from the device's list, white border cut away and the
// page given a quarter turn. True when an image arrived.
bool AcquireFromScanner(ImageSlots& slots, ImageSlot view, const ScannerIntake& intake);

// The texts of the intake, for the places that check them.
inline const QString kScanningStatus = QStringLiteral("Kimlik Taranıyor...");
inline const QString kChooseScannerFirst = QStringLiteral("Lütfen Önce Tarayıcıyı Seçiniz");
inline const QString kNoScannerAttached = QStringLiteral("Bağlı Tarayıcı Bulunamadı!");
inline const QString kScannerNotInstalledSuffix =
    QStringLiteral(" Adlı Tarayıcı Yüklü Değil ! Lütfen Önce Yükleyiniz.");
