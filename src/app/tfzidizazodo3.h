#pragma once

#include "app/start_options.h"
#include "app/tfdm.h"
#include "capture/picture_chooser.h"
#include "capture/scanner.h"
#include "form/image_slots.h"
#include "form/prompter.h"
#include "form/reading_form.h"
#include "reading/reading_driver.h"

#include <QHash>
#include <QMainWindow>
#include <deque>
#include <functional>
#include <memory>

class EditArea;
class HotkeyService;
class QAction;
class QLabel;
class QSplitter;
class RecordListView;
class Ribbon;
class TeachMode;

// The main window: ribbon, image and edit area, record list and status bar. It answers the
// operator's questions for the logic (Prompter) with real dialogs.
class CardReader;
class FieldChecks;
class MrzReader;

class TFZidizaZodo3 : public QMainWindow, public Prompter, public ReadingHost {
    Q_OBJECT
public:
    TFZidizaZodo3(const StartOptions& options, const QString& programFolder, QWidget* parent = nullptr);
    ~TFZidizaZodo3() override;

    // Prompter
    void ShowStatus(const QString& text) override;
    bool Confirm(const QString& text) override;
    void ShowMessage(const QString& text) override;
    void ShowError(const QString& text) override;

    // Runs the scan command for path, or queues it while another scan runs; done is called when the
    // command for this request has finished, with the error that ended it (empty when none), before
    // the error is shown (the second start waits for it).
    using ScanDone = std::function<void(const QString& error)>;
    void requestScan(const QString& path, ScanDone done = {});
    // The scan command itself.
    void ScanCommand(const QString& path);
    // The global hotkey.
    void ScanIdentityCard();
    // A hand-over from a second start.
    void receiveHandOver(const QString& path, ScanDone done);

    QAction* command(const QString& name) const { return actions_.value(name); }
    ReadingForm& form() { return form_; }
    ImageSlots& imageSlots() { return slots_; }
    TFDM& dataModule() { return *dm_; }
    TeachMode& teachMode() { return *teach_; }
    ReadingDriver& readingDriver() { return *driver_; }
    int hotkeyId() const { return hotkeyId_; }
    bool hotkeyRegistered() const { return hotkeyRegistered_; }

Q_SIGNALS:
    void scanCommandStarted(const QString& path);
    void scanCommandFinished(const QString& path);
    // A record is to be handed on to the target software.
    void transferRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void initialize();
    void buildLayout();
    void bindCommands();
    void registerHotkey();
    void FormShow();
    // Runs one command; an error ends it and is shown, and the cursor is restored in any case.
    void runCommand(const std::function<void()>& body);
    // The same without showing: the error's text, empty when the command went through.
    static QString errorOfCommand(const std::function<void()>& body);
    void bringToFront();

    // Intake of the scan command; true when IMAGE_TEMP holds the new image.
    bool intake(const QString& path);
    void SaveOnly();
    void ReadDocument();
    void buildReading();
    // ReadingHost
    QString activePageCaption() const override;
    int RecognizePage(const QString& imageFile, SWords& words, QString& pageText) override;
    std::optional<QString> AskDocumentType(const QStringList& names) override;
    QString RecognizeAreaText(const QString& imageFile) override;
    void buildTeachMode();
    void FitSideViews() override;
    void ClearReadingForm() override;
    void SaveRecord() override;
    void TransferRecord();

    void openHelpPage(const QUrl& url, const QString& missingKey);
    void showSupportContacts();
    void openFeedbackMail();

    // The settings window, then the settings it may have changed.
    void ReloadSettings();
    bool accessPasswordAccepted();
    // The "Tanımlamalar" tab opens only with the access password.
    bool tabChangeAllowed(int index);
    bool acquireFromScanner();
    void showScanProgress(int percent);
    QStringList scannerNames();
    // Any page but the front page makes the back side the one the side commands work on.
    bool backSideActive() const;
    void rotateActiveSide();
    void CropToSelection();

    StartOptions options_;
    ReadingForm form_;
    ImageSlots slots_;
    std::unique_ptr<TFDM> dm_;
    Ribbon* ribbon_ = nullptr;
    EditArea* editArea_ = nullptr;
    RecordListView* recordList_ = nullptr;
    QLabel* statusPanel_ = nullptr;
    QHash<QString, QAction*> actions_;
    HotkeyService* hotkeys_ = nullptr;
    std::unique_ptr<CardReader> cards_;
    std::unique_ptr<MrzReader> zones_;
    std::unique_ptr<ReadingDriver> driver_;
    FieldChecks* fieldChecks_ = nullptr;
    TeachMode* teach_ = nullptr;
    bool recognising_ = false;
    int hotkeyId_ = 0;
    bool hotkeyRegistered_ = false;
    bool shownOnce_ = false;
    bool closing_ = false;

    struct ScanRequest {
        QString path;
        ScanDone done;
    };
    std::deque<ScanRequest> pendingScans_;
    bool scanRunning_ = false;

    std::unique_ptr<Scanner> scanner_;
    PictureChooser pictureChooser_;
    bool scanProgressShown_ = false;
};
