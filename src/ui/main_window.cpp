/*
 * Builds the program's main window: the ribbon and its actions, the edit area over the record
 * list, and the status bar with a database warning. Construction keeps a fixed order. The layout
 * comes first, so that commands can bind to its actions and widgets. initialize then creates the
 * scanner and settings commands, runs the start-up sequence and only after that builds the reading
 * desk; most commands reach their work through that desk's session. The session's state changes
 * return through applyState, which enables the commands and the central widget. The window also
 * acts as the prompter and picture source that other parts ask for messages, confirmations and
 * images.
 */
#include "ui/main_window.h"

#include "config/secret_box.h"
#include "core/app_title.h"
#include "core/eexception.h"
#include "output/card_design_flag.h"
#include "reading/card_reader.h"
#include "reading/field_checks.h"
#include "reading/mrz_reader.h"
#include "records/record_commands.h"
#include "session/command_names.h"
#include "transfer/deferred_window_system.h"
#include "transfer/field_map.h"
#include "transfer/route_transfer.h"
#include "transfer/web_script.h"
#include "ui/audit_trail_window.h"
#include "ui/document_type_dialog.h"
#include "ui/edit_area.h"
#include "ui/empty_screen_hint.h"
#include "ui/field_map_table.h"
#include "ui/front_office_commands.h"
#include "ui/help_commands.h"
#include "ui/hotkey_service.h"
#include "ui/image_view.h"
#include "ui/message_boxes.h"
#include "ui/picture_drop.h"
#include "ui/record_list_view.h"
#include "ui/registration_card_commands.h"
#include "ui/ribbon.h"
#include "ui/ribbon_commands.h"
#include "ui/scanner_choice_dialog.h"
#include "ui/settings_commands.h"
#include "ui/target_form_window.h"
#include "ui/teach_mode.h"
#include "ui/window_scanner.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The window's starting size, replaced by the stored window size whenever that size is valid.
constexpr QSize kDesignedClientSize(873, 672);

} // namespace

MainWindow::MainWindow(const StartOptions& options, const QString& programFolder, PlatformParts platform,
                       QWidget* parent)
    : QMainWindow(parent), options_(options), platform_(std::move(platform)),
      startup_(std::make_unique<StartupSequence>(programFolder, *this, form_, slots_)) {
    setObjectName(kMainWindowClass);
    setWindowTitle(kMainWindowCaption);
    windows_ = std::make_unique<DeferredWindowSystem>(platform_.windowSystem);
    sendList_ = new FieldMap(this);
    // Must run before bindCommands, which looks up the actions it creates, and before initialize,
    // which uses the edit area and the record list.
    buildLayout();
    connect(sendList_, &FieldMap::rowsChanged, this,
            [this] { ShowFieldMapRows(editArea_->fieldMapList(), sendList_->rows()); });
    bindCommands();
    // The commands bound above reach desk_ and settings_ only inside their slots, so they can be
    // bound before initialize creates those objects.
    initialize();
}

MainWindow::~MainWindow() {
    if (hotkeys_) {
        // closeEvent unregisters as well, so after a normal close this is a second call.
        hotkeys_->unregisterHotkey();
    }
}

void MainWindow::buildLayout() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ribbon_ = new Ribbon(central);
    // The actions come back keyed by command name. EnableRibbonCommands and HelpCommands read that
    // same map.
    actions_ = BuildRibbon(ribbon_, this);
    // Shortcuts must work whichever ribbon tab is showing.
    for (QAction* action : std::as_const(actions_)) {
        addAction(action);
    }
    column->addWidget(ribbon_);

    auto* splitter = new QSplitter(Qt::Vertical, central);
    editArea_ = new EditArea(form_, slots_, splitter);
    recordList_ = RecordListView::createFor(startup_->records(), *this, splitter);
    // The edit area takes three parts of the height and the record list two.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    column->addWidget(splitter, 1);
    setCentralWidget(central);

    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("RStatusBar"));
    statusPanel_ = new QLabel(QStringLiteral("Mesaj"), bar);
    statusPanel_->setMinimumWidth(250);
    bar->addWidget(statusPanel_, 1);
    // Stays in sight until the records can be stored again, unlike the messages of the panel.
    databaseState_ = new QLabel(QStringLiteral("Kayıt veritabanı açılamadı: kayıtlar saklanamıyor"), bar);
    databaseState_->setObjectName(QStringLiteral("LBLVeritabaniDurumu"));
    databaseState_->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: #b00020; padding: 0 6px; }"));
    databaseState_->setVisible(false);
    bar->addPermanentWidget(databaseState_);
    setStatusBar(bar);
    RecordStore& store = startup_->records().store();
    // Shown only while the store is closed. It is updated each time the store reopens, and
    // completeFirstShow sets it once at start.
    connect(&store, &RecordStore::reopened, databaseState_,
            [this, &store] { databaseState_->setVisible(!store.isOpen()); });
}

void MainWindow::bindCommands() {
    // The commands start in the Ready set; later states reach EnableRibbonCommands through
    // applyState.
    EnableRibbonCommands(actions_, AppState::Ready);
    connect(command(commands::kScan), &QAction::triggered, this, [this] { requestScan(QString()); });
    connect(command(commands::kReread), &QAction::triggered, this,
            [this] { desk_->session->requestReread(); });
    connect(command(commands::kClose), &QAction::triggered, this, &QWidget::close);
    RecordCommands& records = startup_->records();
    connect(command(commands::kSave), &QAction::triggered, this, [this] { desk_->session->requestSave(); });
    connect(command(commands::kClear), &QAction::triggered, this,
            [this] { startup_->records().clearReadingForm(); });
    connect(command(commands::kOnlyToTransfer), &QAction::toggled, &records,
            &RecordCommands::setOnlyNotTransferred);
    connect(command(commands::kColourToTransfer), &QAction::toggled, &records,
            &RecordCommands::setColourNotTransferred);
    connect(command(commands::kShowDeleted), &QAction::toggled, &records, &RecordCommands::setShowDeleted);
    connect(&records, &RecordCommands::sideViewsLoaded, this, [this] { fitSideViews(); });
    // Passed as functions, so the scanner name and working resolution are read at each use rather
    // than now.
    records.setScannerInfo([this] { return startup_->deskState().scannerName; },
                           [this] { return startup_->deskState().workingResolution; });
    // The window, as QObject parent, owns the help commands, so no pointer to them is kept.
    new HelpCommands(actions_, startup_->settings(), *this, this);
    registrationCard_ =
        new RegistrationCardCommands(startup_->settings().programFolder(), records.store(), this);
    registrationCard_->bindTo(command(commands::kPrint), command(commands::kCardDesign));
    connect(command(commands::kFitToScreen), &QAction::triggered, this, [this] { fitSideViews(); });
    connect(command(commands::kRotate), &QAction::triggered, this,
            [this] { RunShowingErrors(*this, [this] { sideViews_.rotate(); }); });
    connect(command(commands::kCrop), &QAction::triggered, this,
            [this] { RunShowingErrors(*this, [this] { sideViews_.cropToSelection(); }); });
    connect(command(commands::kTransfer), &QAction::triggered, this,
            [this] { desk_->session->requestTransfer(); });
    connect(command(commands::kTargetForm), &QAction::triggered, this,
            [this] { RunShowingErrors(*this, [this] { openTargetForm(); }); });
    connect(command(commands::kFrontOfficeConnection), &QAction::triggered, this, [this] {
        RunShowingErrors(*this, [this] {
            if (const auto stored =
                    EditFrontOfficeConnection(this, startup_->settings(), DefaultSecretKeyFile())) {
                startup_->takeWrittenSetting(
                    [&stored](AppSettings& v) { v.frontOfficeConnection = *stored; });
            }
        });
    });
    connect(command(commands::kAuditTrail), &QAction::triggered, this, [this] {
        RunShowingErrors(*this, [this] {
            AuditTrailWindow window(startup_->records().store(), this);
            window.list();
            window.exec();
        });
    });
    connect(command(commands::kSettings), &QAction::triggered, this,
            [this] { RunShowingErrors(*this, [this] { settings_->ReloadSettings(); }); });
    // A ribbon tab change is first put to the settings commands, which decide by the tab's title
    // whether it may happen.
    ribbon_->setTabChangeGuard(
        [this](int index) { return settings_->tabChangeAllowed(ribbon_->tabTitle(index)); });
}

void MainWindow::initialize() {
    resize(kDesignedClientSize);
    // Built by the platform part. Its pressed signal starts an identity card scan through the
    // session.
    hotkeys_ = platform_.hotkey(this);
    connect(hotkeys_, &HotkeyService::pressed, this, &MainWindow::ScanIdentityCard);

    // The start-up sequence loads field map lists through this hook, which fills the send list.
    startup_->loadFieldMapList = [this](const QString& path) { sendList_->loadFrom(path); };
    scanner_ = new WindowScanner(
        platform_.scanner, startup_->settings(), startup_->deskState(), *this, slots_,
        [this] {
            // The scanner's callback reloads the settings screen only once the access password has
            // been accepted.
            if (settings_->accessPasswordAccepted()) {
                settings_->ReloadSettings();
            }
        },
        this);
    // The function passed here applies saved settings to the live window: its size, the debug
    // page, the date separators of the card, zone and field checks, and the web script when web
    // transfer is on.
    settings_ = new SettingsCommands(*startup_, *this, *scanner_, this, [this](const AppSettings& v) {
        if (v.windowSize.isValid()) {
            resize(v.windowSize);
        }
        editArea_->setDebugPageVisible(v.debugPageVisible);
        desk_->cards->setDateSeparator(v.dateSeparator);
        desk_->zones->setDateSeparator(v.dateSeparator);
        fieldChecks_->setDateSeparator(v.dateSeparator);
        if (v.webTransfer) {
            // Completes "WebAktarim.cfg" with every labelled edit for the site to fill in.
            RunShowingErrors(*this, [this, &v] { BuildWebScript(v.webAktarimFile, form_); });
        }
    });
    // Start-up may copy the database for its weekly backup and load the recognition models.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    startup_->retentionInBackground = true;
    startup_->create(size());
    startup_->records().store().watchOtherDesks();
    QApplication::restoreOverrideCursor();
    // Comes after create, as it takes the OCR engine, card templates and records that start-up
    // prepared.
    buildReading();
    connect(command(commands::kFromFile), &QAction::toggled, desk_->session.get(),
            &ScanSession::setPictureFromFile);
    connect(command(commands::kSaveOnly), &QAction::toggled, desk_->session.get(), &ScanSession::setSaveOnly);
    // The toggled connections catch only later changes, so the current check states are passed
    // once here.
    desk_->session->setPictureFromFile(command(commands::kFromFile)->isChecked());
    desk_->session->setSaveOnly(command(commands::kSaveOnly)->isChecked());
    const AppSettings& v = startup_->values();
    command(commands::kAutoIdentify)->setChecked(startup_->deskState().autoIdentify);
    // A valid stored size is applied before centring, so centring uses the final size.
    if (v.windowSize.isValid()) {
        resize(v.windowSize);
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centres the window in the primary screen's free area; with no primary screen it stays
        // where the platform puts it.
        move(screen->availableGeometry().center() - rect().center());
    }
    editArea_->setDebugPageVisible(v.debugPageVisible);
    editArea_->setOriginalPageVisible(v.originalPageVisible);
    // The front view is found by the object name each ImageView takes from its slot.
    new EmptyScreenHint(slots_, findChild<ImageView*>(ImageSlots::objectNameOf(ImageSlot::Front)),
                        [this] { return startup_->deskState().scannerName; });
    new PictureDrop(this, v.tempFolder,
                    [this](const QString& path, const QString& shownName, std::function<void()> finished) {
                        // A dropped picture reaches the session as a hand-over. finished runs when
                        // the session reports done, and the text it reports is ignored.
                        desk_->session->receiveHandOver(
                            path, [finished](const QString&) { finished(); }, {}, shownName);
                    });
    registerHotkey();
}

void MainWindow::registerHotkey() {
    // The hotkey's id, as a name both sides of the grab agree on.
    hotkeyId_ = static_cast<int>(qHash(QStringLiteral("VizorHotkey4")) & 0xBFFF);
    // A negative choice registers nothing. The result is kept, and it is false also when another
    // program already holds the key.
    hotkeyRegistered_ =
        startup_->values().hotkeyChoice >= 0 && hotkeys_->registerHotkey(startup_->values().hotkeyChoice);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        // Deferred with a zero timer, so the rest of the work runs after the show event has
        // finished and control is back in the event loop.
        QTimer::singleShot(0, this, &MainWindow::completeFirstShow);
    }
}

void MainWindow::completeFirstShow() {
    databaseState_->setVisible(!startup_->records().store().isOpen());
    startup_->records().filterToToday();
    startup_->records().clearReadingForm();
    // The list's counts took the status line; a definition left out at start is worth more of it.
    QStringList notes = startup_->startNotes();
    if (const QString problems = startup_->definitionStatus(); !problems.isEmpty()) {
        // Definition problems go ahead of the other start notes.
        notes.prepend(problems);
    }
    if (!notes.isEmpty()) {
        ShowStatus(notes.join(QStringLiteral("  ")));
    }
    if (options_.hasPicture) {
        // A picture named at start is read as a scan straight away.
        requestScan(options_.picture);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    const AppState state = desk_->session->state();
    // Once closing has begun, any further close request is accepted without asking.
    if (state == AppState::Closing) {
        event->accept();
        return;
    }
    // A scan, reading, save or transfer still runs; closing now would pull the engine or the
    // database away under it.
    if (state != AppState::Ready || !Confirm(QStringLiteral("Program kapatılacak ; Emin misiniz ?"))) {
        event->ignore();
        return;
    }
    // The session is told first, and the hotkey is released after it, before the window accepts
    // the close.
    desk_->session->beginClosing();
    hotkeys_->unregisterHotkey();
    hotkeyRegistered_ = false;
    event->accept();
}

void MainWindow::ShowStatus(const QString& text) {
    statusPanel_->setText(text);
}

bool MainWindow::Confirm(const QString& text) {
    return AskYesNoCancel(this, text);
}

void MainWindow::ShowMessage(const QString& text) {
    ShowInformationBox(this, text);
}

void MainWindow::ShowError(const QString& text) {
    ShowErrorBox(this, text);
}

void MainWindow::openTargetForm() {
    // The main window stays hidden while the target form runs modally. The inner braces destroy
    // that window and its prompter before the send list and the target forms are reloaded, since
    // the form may have changed them.
    hide();
    {
        TargetFormWindow window(TargetFormWindow::Parts{startup_->settings(), startup_->values(), *this,
                                                        *windows_, EditCreationOrder(),
                                                        [this](bool on) {
                                                            startup_->takeWrittenSetting(
                                                                [on](AppSettings& v) { v.webTransfer = on; });
                                                        }},
                                this);
        // A prompter tied to the target form window, so its questions appear over that window
        // rather than over the hidden main one.
        WidgetPrompter questions(&window, *this);
        window.setPrompter(questions);
        Q_EMIT targetFormOpened(&window);
        window.exec();
    }
    show();
    sendList_->loadFrom(startup_->values().postInfoFile);
    startup_->reloadTargetForms();
}

void MainWindow::applyState(AppState state) {
    EnableRibbonCommands(actions_, state);
    // The window keeps painting and shows the progress; its edits and lists wait.
    centralWidget()->setEnabled(state == AppState::Ready);
    // The busy cursor shows in every state other than Ready.
    busyCursor_.show(state != AppState::Ready);
}

void MainWindow::requestScan(const QString& path, ScanSession::Done done) {
    desk_->session->requestScan(path, std::move(done));
}

void MainWindow::buildTransfer() {
    RecordStore& store = startup_->records().store();
    // The route handed to the transfer includes the front-office profile window. Its print
    // callback sets the card design flag from the designer argument and then prints the
    // registration card.
    transfer_ = new RouteTransfer(
        store,
        TransferRouteParts{startup_->settings(), startup_->values(), *windows_, *sendList_,
                           [this, &store](const GuestRecord& record) {
                               OpenProfileTransfer(this, startup_->settings(), startup_->values(), *this,
                                                   record, store, DefaultSecretKeyFile(),
                                                   [this](bool designer) {
                                                       SetCardDesignFlag(designer);
                                                       registrationCard_->PrintRegistrationCard();
                                                   });
                           }},
        this);
    // A started transfer is passed on through the window's own transferRequested signal.
    connect(transfer_, &RouteTransfer::transferStarted, this, &MainWindow::transferRequested);
}

void MainWindow::buildReading() {
    const AppSettings& v = startup_->values();
    // Must come first, because the reading desk takes *transfer_.
    buildTransfer();
    const Recognition recognition = EngineRecognition(startup_->ocr(), v, startup_->deskState(), [this] {
        // The quick mode toggle is read each time the lambda is called, not fixed here.
        return command(commands::kQuickMode)->isChecked();
    });
    desk_ = BuildReadingDesk(
        ReadingDeskParts{form_, slots_, startup_->settings(), v, startup_->deskState(),
                         startup_->cardTemplates(), recognition, RecordKeepingOf(startup_->records()),
                         ReadingPrompts{[this](const QString& text) { ShowStatus(text); },
                                        [this](const QStringList& names) { return askDocumentType(names); }},
                         *this, *this, *transfer_});
    ReadingPipeline& reading = *desk_->reading;
    ScanSession& session = *desk_->session;
    connect(&reading, &ReadingPipeline::pageRecognised, this, &MainWindow::showRecognisedPage);
    connect(&reading, &ReadingPipeline::sideViewsPlaced, this, &MainWindow::fitSideViews);
    connect(&session, &ScanSession::scanCommandStarted, this, &MainWindow::scanCommandStarted);
    connect(&session, &ScanSession::scanCommandFinished, this, &MainWindow::scanCommandFinished);
    connect(&session, &ScanSession::stateChanged, this, &MainWindow::applyState);
    // Created with the date separator in force now; the settings function above updates it later.
    fieldChecks_ = new FieldChecks(form_, v.dateSeparator, this);
    editArea_->bindFieldChecks(*fieldChecks_, reading.checkMarks());
    connect(command(commands::kAutoIdentify), &QAction::toggled, this,
            [this](bool down) { startup_->deskState().autoIdentify = down; });
    teach_ = new TeachMode(
        TeachMode::Parts{form_, slots_, *editArea_, startup_->settings(), startup_->values(), reading, *this,
                         recognition.area, [this](const QStringList& names) { return askNameToTeach(names); },
                         *windows_},
        this);
    teach_->bindTo(command(commands::kTeachMode));
}

std::optional<QString> MainWindow::askDocumentType(const QStringList& names) {
    // The working image is shown beside the choices; a cancel returns nullopt.
    DocumentTypeDialog dialog(names, slots_.image(ImageSlot::Work), this);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.chosenText();
}

std::optional<QString> MainWindow::askNameToTeach(const QStringList& names) {
    // Teaching use shows no image, so an empty QImage is passed.
    DocumentTypeDialog dialog(names, QImage(), this, DocumentTypeDialog::Use::Teaching);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.chosenText();
}

void MainWindow::showRecognisedPage(const QString& plainText, const QString& wordListing) {
    editArea_->plainTextView()->setPlainText(plainText);
    // A page without words leaves the listing of the last page that had some.
    if (!wordListing.isEmpty()) {
        editArea_->wordListMemo()->setPlainText(wordListing);
    }
}

void MainWindow::fitSideViews() {
    // Only the front and back views are refitted; views of other slots keep their zoom and pan.
    for (ImageView* view : editArea_->findChildren<ImageView*>()) {
        if (view->slot() == ImageSlot::Front || view->slot() == ImageSlot::Back) {
            view->fitToWindow();
        }
    }
}

std::optional<QString> MainWindow::ChoosePicture() {
    return pictureChooser_.choose(this);
}

std::optional<IntakeChoice> MainWindow::ChooseScannerOrPicture() {
    return AskScannerOrPicture(
        this, [this] { return scanner_->names(); }, startup_->settings(), startup_->deskState());
}

bool MainWindow::AcquireFromScanner() {
    return scanner_->acquire();
}

void MainWindow::ScanIdentityCard() {
    desk_->session->hotkeyPressed();
}

void MainWindow::receiveHandOver(const QString& path, ScanSession::Done done,
                                 std::function<bool()> callerWaiting) {
    desk_->session->receiveHandOver(path, std::move(done), std::move(callerWaiting));
}

void MainWindow::bringToFront() {
    // A minimized window is restored first, since raising and activating alone would leave it
    // minimized.
    if (isMinimized()) {
        showNormal();
    }
    raise();
    activateWindow();
}
