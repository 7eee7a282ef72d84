#pragma once

#include "config/app_settings.h"
#include "config/settings.h"
#include "core/desk_state.h"
#include "ocr/ocr_engine.h"
#include "reading/card_templates.h"

#include <QSize>
#include <functional>
#include <memory>

class ImageSlots;
class Prompter;
class ReadingForm;
class RecordCommands;

// What the desk needs for a whole run, prepared once at start in a fixed order: the settings snapshot
// and the desk's run-time state, the record database and its commands, the OCR engine and the card
// templates.
class StartupSequence {
public:
    StartupSequence(const QString& programFolder, Prompter& prompter, ReadingForm& form, ImageSlots& slots);
    ~StartupSequence();

    // The creation step. An error it does not handle itself is shown and skips the remaining steps;
    // the main window opens all the same.
    void create(const QSize& currentWindowSize);

    const Settings& settings() const { return settings_; }
    // The settings snapshot: read-only; changed only by the reloads below.
    const AppSettings& values() const { return values_; }
    DeskState& deskState() { return deskState_; }
    RecordCommands& records() { return *records_; }
    OcrEngine& ocr() { return ocr_; }
    const CardTemplates& cardTemplates() const { return cardTemplates_; }

    // The settings window closed: what it may have changed is read again, and the scanner and the
    // resolution in the desk's state start anew from it.
    const AppSettings& reloadAfterSettingsWindow(const QSize& currentWindowSize);
    // The target-form window closed: the target forms are read again.
    void reloadTargetForms();
    // A key the operator changed outside the settings window (the access password stored as a hash,
    // the front office's connection, the web page switch): the snapshot takes the value written.
    void takeWrittenSetting(const std::function<void(AppSettings&)>& written);

    // Definitions found wrong at start (file, line, what), left out of every reading.
    const QStringList& definitionProblems() const { return definitionProblems_; }
    // The first of them with how many more, for the status line; empty when there are none.
    QString definitionStatus() const;

    // The window runs the retention off its thread; a headless reading waits for it.
    bool retentionInBackground = false;
    // Said once in the status line after start (files made private).
    QStringList startNotes() const { return startNotes_; }

    // Called during start-up when "PostInfo2.cfg" exists, to fill the main window's field map list.
    std::function<void(const QString& path)> loadFieldMapList;

private:
    void runCreationSteps(const QSize& currentWindowSize);
    void checkProgramFolder();
    void readSettingsAndPrepareFolders(AppSettingsReader& reader);
    void readDeskSettings(AppSettingsReader& reader, const QSize& currentWindowSize);
    void startServices(AppSettingsReader& reader);
    void runOneOffColumnChange();
    void completeZoneDefinitions();
    void checkDefinitions();
    void loadOcrEngine();
    void buildCardTemplates();
    void runBackupCheck();
    void openRecordDataset();
    void protectGuestFiles();
    void applyRetention();

    Prompter& prompter_;
    Settings settings_;
    AppSettings values_;
    DeskState deskState_;
    std::unique_ptr<RecordCommands> records_;
    OcrEngine ocr_;
    CardTemplates cardTemplates_;
    QStringList definitionProblems_;
    QStringList startNotes_;
};
