#pragma once

#include "core/image_slots.h"
#include "core/prompter.h"
#include "core/reading_form.h"
#include "session/reading_desk.h"
#include "session/reading_pipeline.h"
#include "session/scan_screen.h"
#include "session/scan_session.h"
#include "session/start_options.h"
#include "session/startup_sequence.h"
#include "ui/message_boxes.h"
#include "ui/picture_chooser.h"
#include "ui/platform_parts.h"
#include "ui/side_view_commands.h"

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>

class EditArea;
class QDialog;
class FieldChecks;
class HotkeyService;
class FieldMap;
class RouteTransfer;
class DeferredWindowSystem;
class QAction;
class QLabel;
class RecordListView;
class RegistrationCardCommands;
class Ribbon;
class SettingsCommands;
class TeachMode;
class WindowScanner;

// The main window (object name TFZidizaZodo3, the rendezvous of a second start): ribbon, image and
// edit area, record list and status bar. It shows what the scan session does and answers the
// operator's questions for the logic (Prompter) with real dialogs.
class MainWindow : public QMainWindow, public Prompter, public ScanScreen {
    Q_OBJECT
public:
    MainWindow(const StartOptions& options, const QString& programFolder, PlatformParts platform,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // Prompter
    void ShowStatus(const QString& text) override;
    bool Confirm(const QString& text) override;
    void ShowMessage(const QString& text) override;
    void ShowError(const QString& text) override;

    // The scan command for path through the scan session's queue; done as ScanSession::Done.
    void requestScan(const QString& path, ScanSession::Done done = {});
    // The global hotkey.
    void ScanIdentityCard();
    // A hand-over from a second start.
    void receiveHandOver(const QString& path, ScanSession::Done done, std::function<bool()> callerWaiting);

    QAction* command(const QString& name) const { return actions_.value(name); }
    ReadingForm& form() { return form_; }
    ImageSlots& imageSlots() { return slots_; }
    StartupSequence& startup() { return *startup_; }
    TeachMode& teachMode() { return *teach_; }
    // The registration card's print and design; the front-office window's "Yazdır" calls its
    // PrintRegistrationCard.
    RegistrationCardCommands& registrationCard() { return *registrationCard_; }
    ReadingPipeline& readingPipeline() { return *desk_->reading; }
    ScanSession& scanSession() { return *desk_->session; }
    // The other programs' windows, reached on first use.
    DeferredWindowSystem& windowSystem() { return *windows_; }
    FieldMap& sendList() { return *sendList_; }
    RouteTransfer& transfer() { return *transfer_; }
    int hotkeyId() const { return hotkeyId_; }
    bool hotkeyRegistered() const { return hotkeyRegistered_; }

Q_SIGNALS:
    void scanCommandStarted(const QString& path);
    void scanCommandFinished(const QString& path);
    // A record is to be handed on to the target software.
    void transferRequested();
    // The target-form window stands, before it runs modally.
    void targetFormOpened(QDialog* window);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void initialize();
    void buildLayout();
    void bindCommands();
    void registerHotkey();
    // Once the window first shows: the list of today, the notes of the start, a picture to read.
    void completeFirstShow();
    // Enables the commands the state allows and shows the desk busy while it is.
    void applyState(AppState state);
    void bringToFront();
    // "Gönderilecek Form": the main window steps aside while the target form is defined.
    void openTargetForm();

    // The transfer to the target software, then the readers, the reading pipeline and the scan session.
    void buildTransfer();
    void buildReading();
    // The document-type dialog with the page; in its free-typing form, without the page, for teach mode.
    std::optional<QString> askDocumentType(const QStringList& names);
    std::optional<QString> askNameToTeach(const QStringList& names);
    // The debug views take the recognised page's texts.
    void showRecognisedPage(const QString& plainText, const QString& wordListing);
    // Both side views fitted to their windows.
    void fitSideViews();
    // ScanScreen
    bool AcquireFromScanner() override;
    std::optional<QString> ChoosePicture() override;
    std::optional<IntakeChoice> ChooseScannerOrPicture() override;
    void BringToFront() override { bringToFront(); }
    void Minimise() override { showMinimized(); }

    StartOptions options_;
    PlatformParts platform_;
    ReadingForm form_;
    ImageSlots slots_;
    std::unique_ptr<StartupSequence> startup_;
    Ribbon* ribbon_ = nullptr;
    EditArea* editArea_ = nullptr;
    RecordListView* recordList_ = nullptr;
    QLabel* statusPanel_ = nullptr;
    QLabel* databaseState_ = nullptr;
    QHash<QString, QAction*> actions_;
    HotkeyService* hotkeys_ = nullptr;
    std::unique_ptr<DeferredWindowSystem> windows_;
    FieldMap* sendList_ = nullptr;
    RouteTransfer* transfer_ = nullptr;
    std::unique_ptr<ReadingDesk> desk_;
    FieldChecks* fieldChecks_ = nullptr;
    TeachMode* teach_ = nullptr;
    BusyCursor busyCursor_;
    int hotkeyId_ = 0;
    bool hotkeyRegistered_ = false;
    bool shownOnce_ = false;

    WindowScanner* scanner_ = nullptr;
    SettingsCommands* settings_ = nullptr;
    RegistrationCardCommands* registrationCard_ = nullptr;
    SideViewCommands sideViews_{form_, slots_};
    PictureChooser pictureChooser_;
};
