#include "ui/main_window.h"

#include "capture/acquire_from_scanner.h"
#include "capture/archive_files.h"
#include "capture/blocking_step.h"
#include "capture/image_intake.h"
#include "capture/image_operations.h"
#include "capture/sane_scanner.h"
#include "config/access_password.h"
#include "core/app_title.h"
#include "core/eexception.h"
#include "ocr/recognize_in_background.h"
#include "output/support_contacts.h"
#include "reading/card_reader.h"
#include "reading/field_checks.h"
#include "reading/mrz_reader.h"
#include "records/record_commands.h"
#include "transfer/record_transfer.h"
#include "ui/document_type_dialog.h"
#include "ui/edit_area.h"
#include "ui/field_check_colours.h"
#include "ui/hotkey_service.h"
#include "ui/image_view.h"
#include "ui/password_dialog.h"
#include "ui/record_list_view.h"
#include "ui/ribbon.h"
#include "ui/ribbon_commands.h"
#include "ui/settings_dialog.h"
#include "ui/support_dialog.h"
#include "ui/teach_mode.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr QSize kDesignedClientSize(873, 672);

// Commands whose subsystems are not part of this build yet stay visible but disabled.
const QStringList kCommandsNotYetAvailable = {
    QStringLiteral("LBAktar"),
    QStringLiteral("SBAra"),
    QStringLiteral("SBYazdirDesign"),
    QStringLiteral("sbOtelBaglanti"),
    QStringLiteral("sbGonderilecekForm"),
    QStringLiteral("bbOnline"),
};

} // namespace

MainWindow::MainWindow(const StartOptions& options, const QString& programFolder, QWidget* parent)
    : QMainWindow(parent), options_(options),
      dm_(std::make_unique<StartupSequence>(programFolder, *this, form_, slots_)) {
    setObjectName(kMainWindowClass);
    setWindowTitle(kMainWindowCaption);
    buildLayout();
    bindCommands();
    initialize();
}

MainWindow::~MainWindow() {
    if (hotkeys_) {
        hotkeys_->unregisterHotkey();
    }
    if (busyCursorShown_) {
        QApplication::restoreOverrideCursor();
    }
}

void MainWindow::buildLayout() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ribbon_ = new Ribbon(central);
    actions_ = BuildRibbon(ribbon_, this);
    // Shortcuts must work whichever ribbon tab is showing.
    for (QAction* action : std::as_const(actions_)) {
        addAction(action);
    }
    column->addWidget(ribbon_);

    auto* splitter = new QSplitter(Qt::Vertical, central);
    editArea_ = new EditArea(form_, slots_, splitter);
    recordList_ = RecordListView::createFor(dm_->records(), splitter);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    column->addWidget(splitter, 1);
    setCentralWidget(central);

    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("RStatusBar"));
    statusPanel_ = new QLabel(QStringLiteral("Mesaj"), bar);
    statusPanel_->setMinimumWidth(250);
    bar->addWidget(statusPanel_, 1);
    setStatusBar(bar);
}

void MainWindow::bindCommands() {
    for (const QString& name : kCommandsNotYetAvailable) {
        actions_.value(name)->setEnabled(false);
    }
    connect(command(QStringLiteral("SBTara")), &QAction::triggered, this, [this] { requestScan(QString()); });
    connect(command(QStringLiteral("SBSadeceOCR")), &QAction::triggered, this,
            [this] { desk_->session->requestReread(); });
    connect(command(QStringLiteral("LBKapat")), &QAction::triggered, this, &QWidget::close);
    RecordCommands& records = dm_->records();
    connect(command(QStringLiteral("SBKaydet")), &QAction::triggered, this,
            [this] { desk_->session->requestSave(); });
    connect(command(QStringLiteral("LBTemizle")), &QAction::triggered, this, &MainWindow::ClearReadingForm);
    connect(command(QStringLiteral("bbSadeceAktarilacaklar")), &QAction::toggled, &records,
            &RecordCommands::setSadeceAktarilacaklar);
    connect(command(QStringLiteral("bbAktarRenkli")), &QAction::toggled, &records,
            &RecordCommands::setAktarRenkli);
    connect(command(QStringLiteral("bbSilinenler")), &QAction::toggled, &records,
            &RecordCommands::setSilinenler);
    connect(&records, &RecordCommands::sideViewsLoaded, this, &MainWindow::FitSideViews);
    records.setScannerInfo([this] { return dm_->values().defaultScanner; },
                           [this] { return dm_->values().workingResolution; });
    connect(command(QStringLiteral("bbKlavuz")), &QAction::triggered, this, [this] {
        openHelpPage(ManualUrl(ReadSupportContacts(dm_->settings())), QStringLiteral("Yardim Sunucusu"));
    });
    connect(command(QStringLiteral("bbEgitimFilmi")), &QAction::triggered, this, [this] {
        openHelpPage(TrainingVideoUrl(ReadSupportContacts(dm_->settings())),
                     QStringLiteral("Yardim Sunucusu"));
    });
    connect(command(QStringLiteral("bbSonGuncelleme")), &QAction::triggered, this, [this] {
        openHelpPage(UpdatesUrl(ReadSupportContacts(dm_->settings())), QStringLiteral("Guncelleme Sunucusu"));
    });
    connect(command(QStringLiteral("bbDestek")), &QAction::triggered, this, &MainWindow::showSupportContacts);
    connect(command(QStringLiteral("bbEmail")), &QAction::triggered, this, &MainWindow::openFeedbackMail);
    connect(command(QStringLiteral("SBZoom")), &QAction::triggered, this, &MainWindow::FitSideViews);
    connect(command(QStringLiteral("SBRotate")), &QAction::triggered, this,
            [this] { runCommand([this] { rotateActiveSide(); }); });
    connect(command(QStringLiteral("sbCrop")), &QAction::triggered, this,
            [this] { runCommand([this] { CropToSelection(); }); });
    connect(command(QStringLiteral("SBAyar")), &QAction::triggered, this,
            [this] { runCommand([this] { ReloadSettings(); }); });
    ribbon_->setTabChangeGuard([this](int index) { return tabChangeAllowed(index); });
}

void MainWindow::initialize() {
    resize(kDesignedClientSize);
    hotkeys_ = CreatePlatformHotkeyService(this);
    connect(hotkeys_, &HotkeyService::pressed, this, &MainWindow::ScanIdentityCard);

    dm_->loadFieldMapList = [](const QString&) {}; // the target-form definition fills VLE
    // Start-up may copy the database for its weekly backup and load the recognition models.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    dm_->create(size());
    QApplication::restoreOverrideCursor();
    buildReading();
    for (const QString& name : {QStringLiteral("BBDosyadanSec"), QStringLiteral("bbSadeceKaydet")}) {
        connect(command(name), &QAction::toggled, this, [this, name](bool down) {
            if (name == QLatin1String("BBDosyadanSec")) {
                desk_->session->setPictureFromFile(down);
            } else {
                desk_->session->setSaveOnly(down);
            }
        });
    }
    desk_->session->setPictureFromFile(command(QStringLiteral("BBDosyadanSec"))->isChecked());
    desk_->session->setSaveOnly(command(QStringLiteral("bbSadeceKaydet"))->isChecked());
    const AppSettings& v = dm_->values();
    command(QStringLiteral("bbototani"))->setChecked(v.autoIdentify);
    if (v.windowSize.isValid()) {
        resize(v.windowSize);
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    editArea_->setDebugPageVisible(v.debugPageVisible);
    editArea_->setOriginalPageVisible(v.originalPageVisible);
    registerHotkey();
}

void MainWindow::registerHotkey() {
    // The hotkey's id, as a name both sides of the grab agree on.
    hotkeyId_ = static_cast<int>(qHash(QStringLiteral("VizorHotkey4")) & 0xBFFF);
    hotkeyRegistered_ =
        dm_->values().hotkeyChoice >= 0 && hotkeys_->registerHotkey(dm_->values().hotkeyChoice);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        QTimer::singleShot(0, this, &MainWindow::FormShow);
    }
}

void MainWindow::FormShow() {
    dm_->records().FilterToDay(QDate::currentDate());
    ClearReadingForm();
    if (options_.hasPicture) {
        requestScan(options_.picture);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    const AppState state = desk_->session->state();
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
    desk_->session->beginClosing();
    dm_->shutdown();
    hotkeys_->unregisterHotkey();
    hotkeyRegistered_ = false;
    event->accept();
}

void MainWindow::ShowStatus(const QString& text) {
    statusPanel_->setText(text);
}

bool MainWindow::Confirm(const QString& text) {
    QMessageBox box(QMessageBox::Question, kApplicationTitle, text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("ConfirmBox"));
    return box.exec() == QMessageBox::Yes;
}

void MainWindow::ShowMessage(const QString& text) {
    QMessageBox box(QMessageBox::Information, kApplicationTitle, text, QMessageBox::Ok, this);
    box.exec();
}

void MainWindow::ShowError(const QString& text) {
    QMessageBox box(QMessageBox::Critical, kApplicationTitle, text, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
}

void MainWindow::runCommand(const std::function<void()>& body) {
    try {
        body();
    } catch (const EException& error) {
        ShowError(error.text());
    } catch (const std::exception& error) {
        ShowError(QString::fromLocal8Bit(error.what()));
    }
}

void MainWindow::applyState(AppState state) {
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it) {
        it.value()->setEnabled(!kCommandsNotYetAvailable.contains(it.key()) &&
                               CommandAllowed(it.key(), state));
    }
    const bool ready = state == AppState::Ready;
    // The window keeps painting and shows the progress; its edits and lists wait.
    centralWidget()->setEnabled(ready);
    if (ready == busyCursorShown_) {
        if (ready) {
            QApplication::restoreOverrideCursor();
        } else {
            QApplication::setOverrideCursor(Qt::BusyCursor);
        }
        busyCursorShown_ = !ready;
    }
}

void MainWindow::requestScan(const QString& path, ScanSession::Done done) {
    desk_->session->requestScan(path, std::move(done));
}

void MainWindow::buildReading() {
    AppSettings& v = dm_->values();
    transfer_ = new NoTargetTransfer(this);
    connect(transfer_, &NoTargetTransfer::transferRequested, this, &MainWindow::transferRequested);
    desk_ = BuildReadingDesk(ReadingDeskParts{form_, slots_, dm_->settings(), v, dm_->cardTemplates(), *this,
                                              *this, *this, *transfer_});
    ScanSession& session = *desk_->session;
    connect(&session, &ScanSession::scanCommandStarted, this, &MainWindow::scanCommandStarted);
    connect(&session, &ScanSession::scanCommandFinished, this, &MainWindow::scanCommandFinished);
    connect(&session, &ScanSession::stateChanged, this, &MainWindow::applyState);
    fieldChecks_ = new FieldChecks(form_, v.dateSeparator, this);
    for (const QString& field : form_.names()) {
        if (FieldChecks::hasCheck(field)) {
            BindFieldCheckColour(*fieldChecks_, field, editArea_->edit(field));
        }
    }
    connect(command(QStringLiteral("bbototani")), &QAction::toggled, this,
            [this](bool down) { dm_->values().autoIdentify = down; });
    buildTeachMode();
}

void MainWindow::buildTeachMode() {
    teach_ = new TeachMode(TeachMode::Parts{form_, slots_, *editArea_, dm_->settings(), dm_->values(),
                                            *desk_->driver, *this,
                                            [this](const QString& file) { return RecognizeAreaText(file); },
                                            [this](const QStringList& names) -> std::optional<QString> {
                                                DocumentTypeDialog dialog(names, QImage(), this,
                                                                          DocumentTypeDialog::Use::Teaching);
                                                if (dialog.exec() != QDialog::Accepted) {
                                                    return std::nullopt;
                                                }
                                                return dialog.chosenText();
                                            }},
                           this);
    for (ImageSlot side : {ImageSlot::Front, ImageSlot::Back}) {
        auto* view = editArea_->findChild<ImageView*>(ImageSlots::objectNameOf(side));
        teach_->attachSideView(view);
        connect(view, &ImageView::selectionDropped, this,
                [this](const QPoint& where) { runCommand([this, where] { teach_->MouseUp(where); }); });
    }
    connect(command(QStringLiteral("bbTanit")), &QAction::toggled, this,
            [this](bool down) { runCommand([this, down] { teach_->bbTanitClick(down); }); });
}

int MainWindow::RecognizePage(const QString& imageFile, Words& words, QString& pageText) {
    // The debug views and the status bar take the recognition's texts and progress.
    class WindowSink : public RecognitionSink {
    public:
        explicit WindowSink(MainWindow& window) : window_(window) {}
        void SetPlainText(const QString& text) override {
            plainText = text;
            window_.editArea_->plainTextView()->setPlainText(text);
        }
        void SetWordListing(const QString& listing) override {
            window_.editArea_->wordListMemo()->setPlainText(listing);
        }
        void Progress(int percent) override {
            window_.ShowStatus(QStringLiteral("Karekterler Okunuyor (OCR) ... %%1").arg(percent));
        }
        QString plainText;

    private:
        MainWindow& window_;
    } sink(*this);

    int resolution = static_cast<int>(dm_->values().workingResolution);
    const int orientation = RecognizePageInBackground(dm_->ocr(), imageFile, words, resolution,
                                                      command(QStringLiteral("cbHizli"))->isChecked(), sink);
    dm_->values().workingResolution = resolution;
    pageText = sink.plainText;
    return orientation;
}

std::optional<QString> MainWindow::AskDocumentType(const QStringList& names) {
    DocumentTypeDialog dialog(names, slots_.image(ImageSlot::Work), this);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.chosenText();
}

QString MainWindow::RecognizeAreaText(const QString& imageFile) {
    QString text;
    const int resolution = static_cast<int>(dm_->values().workingResolution);
    RunBlockingStep([&] { text = RecognizeAreaFile(dm_->ocr(), imageFile, resolution); });
    return text;
}

void MainWindow::FitSideViews() {
    for (ImageView* view : findChildren<ImageView*>()) {
        if (view->slot() == ImageSlot::Front || view->slot() == ImageSlot::Back) {
            view->fitToWindow();
        }
    }
}

// Scanning, the picture chooser, the side-view commands, the settings window and its password.

std::optional<QString> MainWindow::ChoosePicture() {
    return pictureChooser_.choose(this);
}

bool MainWindow::AcquireFromScanner() {
    if (!scanner_) {
        scanner_ = std::make_unique<SaneScanner>();
    }
    // Progress that arrives after the scan has ended must not overwrite later status texts.
    scanProgressShown_ = true;
    struct EndProgress {
        bool& shown;
        ~EndProgress() { shown = false; }
    } endProgress{scanProgressShown_};
    const QPointer<MainWindow> self(this);
    ScannerIntake scannerIntake{*scanner_,
                                dm_->settings(),
                                dm_->values(),
                                *this,
                                [this] {
                                    if (accessPasswordAccepted()) {
                                        ReloadSettings();
                                    }
                                },
                                RunBlockingStep,
                                [self](int percent) {
                                    QMetaObject::invokeMethod(
                                        self,
                                        [self, percent] {
                                            if (self)
                                                self->showScanProgress(percent);
                                        },
                                        Qt::QueuedConnection);
                                }};
    return ::AcquireFromScanner(slots_, ImageSlot::Work, scannerIntake);
}

void MainWindow::showScanProgress(int percent) {
    if (scanProgressShown_) {
        ShowStatus(kScanningStatus + QStringLiteral(" %") + QString::number(percent));
    }
}

QStringList MainWindow::scannerNames() {
    if (!scanner_) {
        scanner_ = std::make_unique<SaneScanner>();
    }
    std::vector<ScanSource> sources;
    RunBlockingStep([&] { sources = scanner_->sources(); });
    QStringList names;
    for (const ScanSource& source : sources) {
        names << source.name;
    }
    return names;
}

ImageSlot MainWindow::activeSideSlot() const {
    return form_.activeSide() == FormSide::Back ? ImageSlot::Back : ImageSlot::Front;
}

void MainWindow::rotateActiveSide() {
    const ImageSlot slot = activeSideSlot();
    slots_.setImage(slot, RotateImage(slots_.image(slot), 90));
}

void MainWindow::CropToSelection() {
    const ImageSlot slot = activeSideSlot();
    const bool back = slot == ImageSlot::Back;
    if (!CropSlotToSelection(slots_, slot)) {
        return;
    }
    const QString path = form_.text(back ? QStringLiteral("EDIT_ARKAYUZ") : QStringLiteral("EDIT_ONYUZ"));
    // A side that came from no file has nothing on disk to rewrite.
    if (!path.isEmpty()) {
        WriteImageFile(slots_.image(slot), path);
    }
}

bool MainWindow::accessPasswordAccepted() {
    return CheckAccessPassword([this] { return PasswordDialog::ask(this); }, dm_->settings(), dm_->values());
}

bool MainWindow::tabChangeAllowed(int index) {
    if (ribbon_->tabTitle(index) != kTabTanimlamalar) {
        return true;
    }
    bool allowed = false;
    runCommand([&] {
        if (!accessPasswordAccepted()) {
            RaiseError(QStringLiteral("Yetki Şifreniz Hatalı"));
        }
        allowed = true;
    });
    return allowed;
}

void MainWindow::ReloadSettings() {
    {
        SettingsDialog window(
            dm_->values(), dm_->settings(), *this, [this] { return scannerNames(); }, this);
        window.exec();
    }
    AppSettings& v = dm_->values();
    AppSettingsReader(dm_->settings(), v).reloadAfterSettingsWindow(size());
    if (v.windowSize.isValid()) {
        resize(v.windowSize);
    }
    editArea_->setDebugPageVisible(v.debugPageVisible);
    desk_->cards->setDateSeparator(v.dateSeparator);
    desk_->zones->setDateSeparator(v.dateSeparator);
    fieldChecks_->setDateSeparator(v.dateSeparator);
    ShowStatus(QStringLiteral("Seçili Tarayıcı : ") + v.defaultScanner + QStringLiteral(" Çözünürlük : ") +
               QString::number(v.workingResolution, 'g', QLocale::FloatingPointShortest));
}

void MainWindow::ClearReadingForm() {
    dm_->records().ClearReadingForm();
}

void MainWindow::SaveRecord() {
    dm_->records().Kaydet();
}

void MainWindow::ScanIdentityCard() {
    desk_->session->hotkeyPressed();
}

void MainWindow::receiveHandOver(const QString& path, ScanSession::Done done) {
    desk_->session->receiveHandOver(path, std::move(done));
}

void MainWindow::bringToFront() {
    if (isMinimized()) {
        showNormal();
    }
    raise();
    activateWindow();
}

void MainWindow::openHelpPage(const QUrl& url, const QString& missingKey) {
    if (url.isEmpty()) {
        ShowMessage(QStringLiteral("Bu sayfanın adresi tanımlanmamış.\nVizor.Ini dosyasında [%1] \"%2\" "
                                   "anahtarına sunucu adresini yazınız.")
                        .arg(kSupportSection, missingKey));
        return;
    }
    QDesktopServices::openUrl(url);
}

void MainWindow::showSupportContacts() {
    SupportDialog window(
        ReadSupportContacts(dm_->settings()), [](const QUrl& url) { QDesktopServices::openUrl(url); }, this);
    window.exec();
}

void MainWindow::openFeedbackMail() {
    openHelpPage(FeedbackMailUrl(ReadSupportContacts(dm_->settings())), QStringLiteral("Destek EMail"));
}
