/*
 * Main window of the reading desk: it builds a ribbon, an edit area and the record list, binds
 * each ribbon command by name to a handler, and loads settings and builds the readers at
 * construction. Scans from the scan button, the global hotkey and second starts all pass through
 * requestScan, which queues them so that only one ScanCommand runs at a time, even when a dialog's
 * event loop delivers another request. ScanCommand takes a picture into the Temp slot from a given
 * file, the file chooser or the scanner, then either reads it (and may transfer it) or only saves
 * it. recognising_ and closing_ decide whether a close request is refused or confirmed.
 */
#include "app/tfzidizazodo3.h"

#include "app/edit_area.h"
#include "app/hotkey_service.h"
#include "app/ribbon.h"
#include "app/ribbon_commands.h"
#include "app/teach_mode.h"
#include "capture/acquire_from_scanner.h"
#include "capture/archive_files.h"
#include "capture/blocking_step.h"
#include "capture/image_intake.h"
#include "capture/image_operations.h"
#include "capture/image_view.h"
#include "capture/sane_scanner.h"
#include "config/access_password.h"
#include "config/tfimageayar.h"
#include "config/tfsifresor.h"
#include "form/app_title.h"
#include "form/eexception.h"
#include "ocr/recognize_in_background.h"
#include "output/support_contacts.h"
#include "output/tfdestek.h"
#include "reading/card_reader.h"
#include "reading/field_check_colours.h"
#include "reading/field_checks.h"
#include "reading/mrz_reader.h"
#include "reading/tfkimliksec.h"
#include "records/record_commands.h"
#include "records/record_list_view.h"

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
// The starting size, in place until a valid saved window size replaces it; dm_->create is called
// while the window still has this size, so it receives 873 x 672.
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

// Restores the arrow cursor however the command ends.
class BusyCursor {
public:
    // setOverrideCursor pushes onto Qt's cursor stack and the destructor pops it, so a command
    // left by an exception still gets its cursor back; copying is deleted so that each push is
    // matched by one pop.
    BusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};
} // namespace

TFZidizaZodo3::TFZidizaZodo3(const StartOptions& options, const QString& programFolder, QWidget* parent)
    : QMainWindow(parent), options_(options),
      dm_(std::make_unique<TFDM>(programFolder, *this, form_, slots_)) {
    setObjectName(kMainWindowClass);
    setWindowTitle(kMainWindowCaption);
    // The order matters: bindCommands looks up the actions that buildLayout creates, and
    // initialize uses the edit area and the commands that both of them set up.
    buildLayout();
    bindCommands();
    initialize();
}

TFZidizaZodo3::~TFZidizaZodo3() {
    if (hotkeys_) {
        hotkeys_->unregisterHotkey();
    }
}

void TFZidizaZodo3::buildLayout() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ribbon_ = new Ribbon(central);
    // actions_ maps each ribbon command's name to its action; bindCommands and command() find the
    // actions by that name.
    actions_ = BuildRibbon(ribbon_, this);
    // Shortcuts must work whichever ribbon tab is showing.
    for (QAction* action : std::as_const(actions_)) {
        addAction(action);
    }
    column->addWidget(ribbon_);

    auto* splitter = new QSplitter(Qt::Vertical, central);
    editArea_ = new EditArea(form_, slots_, splitter);
    recordList_ = dm_->records().createListView(splitter);
    // With factors 3 and 2, extra height is shared three to two: 500 extra pixels give the edit
    // area 300 and the record list 200.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    column->addWidget(splitter, 1);
    setCentralWidget(central);

    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("RStatusBar"));
    // ShowStatus writes into this label; its stretch of 1 lets it take the status bar's free
    // width, never less than 250 pixels.
    statusPanel_ = new QLabel(QStringLiteral("Mesaj"), bar);
    statusPanel_->setMinimumWidth(250);
    bar->addWidget(statusPanel_, 1);
    setStatusBar(bar);
}

void TFZidizaZodo3::bindCommands() {
    for (const QString& name : kCommandsNotYetAvailable) {
        actions_.value(name)->setEnabled(false);
    }
    // An empty path leaves intake to choose between the file chooser and the scanner.
    connect(command(QStringLiteral("SBTara")), &QAction::triggered, this, [this] { requestScan(QString()); });
    connect(command(QStringLiteral("LBKapat")), &QAction::triggered, this, &QWidget::close);
    RecordCommands& records = dm_->records();
    // runCommand shows an EException or std::exception from the body in an error box instead of
    // letting it leave the slot.
    connect(command(QStringLiteral("SBKaydet")), &QAction::triggered, this,
            [this] { runCommand([this] { SaveRecord(); }); });
    connect(command(QStringLiteral("LBTemizle")), &QAction::triggered, this,
            &TFZidizaZodo3::ClearReadingForm);
    connect(command(QStringLiteral("bbSadeceAktarilacaklar")), &QAction::toggled, &records,
            &RecordCommands::setSadeceAktarilacaklar);
    connect(command(QStringLiteral("bbAktarRenkli")), &QAction::toggled, &records,
            &RecordCommands::setAktarRenkli);
    connect(command(QStringLiteral("bbSilinenler")), &QAction::toggled, &records,
            &RecordCommands::setSilinenler);
    connect(&records, &RecordCommands::sideViewsLoaded, this, &TFZidizaZodo3::FitSideViews);
    // The scanner and resolution are passed as functions, so the record commands read the current
    // values each time, including values changed later by ReloadSettings.
    records.setScannerInfo([this] { return dm_->values().defaultScanner; },
                           [this] { return dm_->values().workingResolution; });
    // The contacts are reread from the settings on each trigger; the second argument names the
    // Vizor.Ini key that openHelpPage mentions when no address is set.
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
    connect(command(QStringLiteral("bbDestek")), &QAction::triggered, this,
            &TFZidizaZodo3::showSupportContacts);
    connect(command(QStringLiteral("bbEmail")), &QAction::triggered, this, &TFZidizaZodo3::openFeedbackMail);
    connect(command(QStringLiteral("SBZoom")), &QAction::triggered, this, &TFZidizaZodo3::FitSideViews);
    connect(command(QStringLiteral("SBRotate")), &QAction::triggered, this,
            [this] { runCommand([this] { rotateActiveSide(); }); });
    connect(command(QStringLiteral("sbCrop")), &QAction::triggered, this,
            [this] { runCommand([this] { CropToSelection(); }); });
    connect(command(QStringLiteral("SBAyar")), &QAction::triggered, this,
            [this] { runCommand([this] { ReloadSettings(); }); });
    // Every ribbon tab change is first put to tabChangeAllowed, which can refuse it.
    ribbon_->setTabChangeGuard([this](int index) { return tabChangeAllowed(index); });
}

void TFZidizaZodo3::initialize() {
    resize(kDesignedClientSize);
    hotkeys_ = CreatePlatformHotkeyService(this);
    connect(hotkeys_, &HotkeyService::pressed, this, &TFZidizaZodo3::ScanIdentityCard);

    // runCreationSteps calls loadFieldMapList only when it is set and the post-info file exists,
    // so it has to be assigned before create.
    dm_->loadFieldMapList = [](const QString&) {}; // the target-form definition fills VLE
    // create shows an EException from its steps as an error and returns, so the window is still
    // built with the values that were read before the failure.
    dm_->create(size());
    // The readers take the date separator and the card templates, which are ready only after
    // create.
    buildReading();
    const AppSettings& v = dm_->values();
    command(QStringLiteral("bbototani"))->setChecked(v.autoIdentify);
    if (v.windowSize.isValid()) {
        resize(v.windowSize);
    }
    // Centres the window on the available area: with 1920 x 1040 at the origin, QRect's centre is
    // (959, 519); the 873 x 672 window's centre is (436, 335), so it moves to (523, 184).
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    editArea_->setDebugPageVisible(v.debugPageVisible);
    editArea_->setOriginalPageVisible(v.originalPageVisible);
    registerHotkey();
}

void TFZidizaZodo3::registerHotkey() {
    // The hotkey's id, as a name both sides of the grab agree on.
    hotkeyId_ = static_cast<int>(qHash(QStringLiteral("VizorHotkey4")) & 0xBFFF);
    // A negative hotkeyChoice registers nothing and leaves hotkeyRegistered_ false; otherwise the
    // flag records whether the registration succeeded.
    hotkeyRegistered_ =
        dm_->values().hotkeyChoice >= 0 && hotkeys_->registerHotkey(dm_->values().hotkeyChoice);
}

void TFZidizaZodo3::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // shownOnce_ makes FormShow run only on the first show; the zero-delay timer lets it run after
    // the window is already on screen.
    if (!shownOnce_) {
        shownOnce_ = true;
        QTimer::singleShot(0, this, &TFZidizaZodo3::FormShow);
    }
}

void TFZidizaZodo3::FormShow() {
    // Starts on today's records and an empty form; a picture given on the command line is scanned
    // only after that.
    dm_->records().FilterToDay(QDate::currentDate());
    ClearReadingForm();
    if (options_.hasPicture) {
        requestScan(options_.picture);
    }
}

void TFZidizaZodo3::closeEvent(QCloseEvent* event) {
    // While recognising_ is set, closing is refused without asking; RecognizePage clears the flag
    // on every exit.
    if (recognising_) {
        // The engine is still reading a page; closing now would pull it away under the reading.
        event->ignore();
        return;
    }
    // Only Yes confirms; No and Cancel both keep the window open. closing_ stops a repeated close
    // from asking a second time.
    if (!closing_ && !Confirm(QStringLiteral("Program kapatılacak ; Emin misiniz ?"))) {
        event->ignore();
        return;
    }
    closing_ = true;
    dm_->shutdown();
    hotkeys_->unregisterHotkey();
    hotkeyRegistered_ = false;
    event->accept();
}

void TFZidizaZodo3::ShowStatus(const QString& text) {
    statusPanel_->setText(text);
}

bool TFZidizaZodo3::Confirm(const QString& text) {
    // Three buttons are shown, but Confirm returns true only for Yes, so Cancel counts the same as
    // No.
    QMessageBox box(QMessageBox::Question, kApplicationTitle, text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("ConfirmBox"));
    return box.exec() == QMessageBox::Yes;
}

void TFZidizaZodo3::ShowMessage(const QString& text) {
    QMessageBox box(QMessageBox::Information, kApplicationTitle, text, QMessageBox::Ok, this);
    box.exec();
}

void TFZidizaZodo3::ShowError(const QString& text) {
    QMessageBox box(QMessageBox::Critical, kApplicationTitle, text, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
}

// Turns a command's exception into its text: EException gives its own text, and std::exception
// gives what() read as local 8-bit; other exception types pass through. An empty result means
// success, so an error with empty text counts as success too.
QString TFZidizaZodo3::errorOfCommand(const std::function<void()>& body) {
    try {
        body();
    } catch (const EException& error) {
        return error.text();
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    }
    return {};
}

void TFZidizaZodo3::runCommand(const std::function<void()>& body) {
    const QString error = errorOfCommand(body);
    if (!error.isEmpty()) {
        ShowError(error);
    }
}

// Reentrant requests are queued, not nested: if scan A opens a dialog whose event loop delivers
// hand-over B, B is queued and this call returns; once A ends, the loop of the outer call takes B.
void TFZidizaZodo3::requestScan(const QString& path, ScanDone done) {
    pendingScans_.push_back({path, std::move(done)});
    // A request that arrives while a scan runs (from a dialog's event loop) waits its turn.
    if (scanRunning_) {
        return;
    }
    scanRunning_ = true;
    while (!pendingScans_.empty()) {
        // The request is moved out before it is popped, so its path and callback stay valid after
        // it leaves the queue.
        ScanRequest request = std::move(pendingScans_.front());
        pendingScans_.pop_front();
        // errorOfCommand catches the scan's exception, so the loop goes on to the next request and
        // scanRunning_ is still reset at the end.
        const QString error = errorOfCommand([&] { ScanCommand(request.path); });
        // A waiting second start learns the outcome before the operator has closed the message.
        if (request.done) {
            request.done(error);
        }
        if (!error.isEmpty()) {
            ShowError(error);
        }
    }
    scanRunning_ = false;
}

void TFZidizaZodo3::ScanCommand(const QString& path) {
    BusyCursor busy;
    Q_EMIT scanCommandStarted(path);
    // The destructor of Finished emits scanCommandFinished on every way out, whether intake's
    // early return or an exception; it holds a reference to path, which is the parameter and so
    // outlives it.
    struct Finished {
        TFZidizaZodo3* window;
        const QString& path;
        ~Finished() { Q_EMIT window->scanCommandFinished(path); }
    } finished{this, path};

    // A false result from intake means no picture was taken, so nothing is read or saved.
    if (!intake(path)) {
        return;
    }
    // When no front side is loaded yet, the new picture also becomes the front side.
    if (slots_.isEmpty(ImageSlot::On)) {
        slots_.setImage(ImageSlot::On, slots_.image(ImageSlot::Temp));
    }
    // With bbSadeceKaydet checked the picture is stored without recognition; otherwise it is read,
    // and transferred as well when transferAfterScan is set.
    if (!command(QStringLiteral("bbSadeceKaydet"))->isChecked()) {
        ReadDocument();
        if (dm_->values().transferAfterScan) {
            TransferRecord();
        }
    } else {
        SaveOnly();
    }
}

bool TFZidizaZodo3::intake(const QString& path) {
    // A given path always returns true: either the file loads or RaiseError is called with its
    // native path.
    if (!path.isEmpty()) {
        // A picture handed over by name is expected to be there: its absence must not pass unseen.
        if (!LoadGivenFile(path, slots_)) {
            RaiseError(QStringLiteral("Resim dosyası bulunamadı: ") + QDir::toNativeSeparators(path));
        }
        return true;
    }
    // With BBDosyadanSec checked, the chooser replaces the scanner; its result decides whether
    // ScanCommand goes on.
    if (command(QStringLiteral("BBDosyadanSec"))->isChecked()) {
        return LoadChosenFile([this] { return pictureChooser_.choose(this); }, slots_, *this);
    }
    return acquireFromScanner();
}

void TFZidizaZodo3::ReadDocument() {
    driver_->ReadDocument();
}

void TFZidizaZodo3::buildReading() {
    AppSettings& v = dm_->values();
    // place calls driver_, which is created a few lines below; the lambda is only run after
    // buildReading has finished, so driver_ is set by then.
    auto place = [this] { driver_->PlaceImageForSide(); };
    cards_ = std::make_unique<CardReader>(form_, dm_->cardTemplates(), place, v.dateSeparator);
    zones_ = std::make_unique<MrzReader>(form_, dm_->settings(), v.barkodluKimlikTanimFile, place, *this);
    zones_->setDateSeparator(v.dateSeparator);
    zones_->setNationalityIntoBirthplace(v.nationalityIntoBirthplace);
    driver_ = std::make_unique<ReadingDriver>(form_, slots_, dm_->settings(), v, dm_->cardTemplates(),
                                              *cards_, *zones_, *this, *this);
    // Colour checks are bound only for the form fields that FieldChecks::hasCheck names.
    fieldChecks_ = new FieldChecks(form_, v.dateSeparator, this);
    for (const QString& field : form_.names()) {
        if (FieldChecks::hasCheck(field)) {
            BindFieldCheckColour(*fieldChecks_, field, editArea_->edit(field));
        }
    }
    // The auto-identify button writes straight into the values, where initialize took its starting
    // state from.
    connect(command(QStringLiteral("bbototani")), &QAction::toggled, this,
            [this](bool down) { dm_->values().autoIdentify = down; });
    connect(command(QStringLiteral("SBSadeceOCR")), &QAction::triggered, this,
            [this] { runCommand([this] { driver_->RereadImages(); }); });
    // Teach mode is built last because its parts include driver_ and the edit area.
    buildTeachMode();
}

void TFZidizaZodo3::buildTeachMode() {
    teach_ = new TeachMode(
        TeachMode::Parts{form_, slots_, *editArea_, dm_->settings(), dm_->values(), *driver_, *this,
                         [this](const QString& file) { return RecognizeAreaText(file); },
                         [this](const QStringList& names) -> std::optional<QString> {
                             // Teaching shows the document-type chooser with an empty image; a
                             // cancelled dialog gives nullopt.
                             TFKimlikSec dialog(names, QImage(), this, TFKimlikSec::Use::Teaching);
                             if (dialog.exec() != QDialog::Accepted) {
                                 return std::nullopt;
                             }
                             return dialog.chosenText();
                         },
                         [this] { return activePageCaption(); }},
        this);
    // Both side views are attached to teach mode, and a dropped selection on either one goes to
    // MouseUp inside runCommand.
    for (ImageSlot side : {ImageSlot::On, ImageSlot::Arka}) {
        auto* view = editArea_->findChild<ImageView*>(ImageSlots::objectNameOf(side));
        teach_->attachSideView(view);
        connect(view, &ImageView::selectionDropped, this,
                [this](const QPoint& where) { runCommand([this, where] { teach_->MouseUp(where); }); });
    }
    connect(command(QStringLiteral("bbTanit")), &QAction::toggled, this,
            [this](bool down) { runCommand([this, down] { teach_->bbTanitClick(down); }); });
}

QString TFZidizaZodo3::activePageCaption() const {
    return editArea_->pages()->tabText(editArea_->pages()->currentIndex());
}

int TFZidizaZodo3::RecognizePage(const QString& imageFile, SWords& words, QString& pageText) {
    // The debug views and the status bar take the recognition's texts and progress.
    class WindowSink : public RecognitionSink {
    public:
        // The sink keeps the plain text so that RecognizePage can return it after the recognition.
        explicit WindowSink(TFZidizaZodo3& window) : window_(window) {}
        void SetPlainText(const QString& text) override {
            plainText = text;
            window_.editArea_->plainTextView()->setPlainText(text);
        }
        void SetWordListing(const QString& listing) override {
            window_.editArea_->wordListMemo()->setPlainText(listing);
        }
        void Progress(int percent) override {
            // QString::arg replaces only the "%1", so the first percent sign stays: for 40 the
            // status ends with "%40".
            window_.ShowStatus(QStringLiteral("Karekterler Okunuyor (OCR) ... %%1").arg(percent));
        }
        QString plainText;

    private:
        TFZidizaZodo3& window_;
    } sink(*this);

    // The window keeps painting and shows the progress; commands wait until the page is read.
    recognising_ = true;
    // Disabling the central widget stops ribbon and edit-area input, and recognising_, set just
    // before, makes closeEvent refuse to close.
    centralWidget()->setEnabled(false);
    // The guard enables the widget again and clears recognising_ on every exit, including an
    // exception from the recognition.
    const auto enableAgain = qScopeGuard([this] {
        centralWidget()->setEnabled(true);
        recognising_ = false;
    });
    // The working resolution is passed in as a whole number and stored back afterwards, so a value
    // the recognition sets (300 becoming 200, say) is used from then on.
    int resolution = static_cast<int>(dm_->values().workingResolution);
    // cbHizli picks the fast reading; the page orientation that the recognition reports is
    // returned as it is.
    const int orientation = RecognizePageInBackground(dm_->ocr(), imageFile, words, resolution,
                                                      command(QStringLiteral("cbHizli"))->isChecked(), sink);
    dm_->values().workingResolution = resolution;
    pageText = sink.plainText;
    return orientation;
}

std::optional<QString> TFZidizaZodo3::AskDocumentType(const QStringList& names) {
    // The chooser shows the picture in the Temp slot; a cancelled dialog gives nullopt.
    TFKimlikSec dialog(names, slots_.image(ImageSlot::Temp), this);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.chosenText();
}

QString TFZidizaZodo3::RecognizeAreaText(const QString& imageFile) {
    QString text;
    const int resolution = static_cast<int>(dm_->values().workingResolution);
    // RunBlockingStep runs the area recognition and text is filled in before it returns.
    RunBlockingStep([&] { text = RecognizeAreaFile(dm_->ocr(), imageFile, resolution); });
    return text;
}

void TFZidizaZodo3::FitSideViews() {
    // Only the front and back views are fitted; views of other slots keep their zoom.
    for (ImageView* view : findChildren<ImageView*>()) {
        if (view->slot() == ImageSlot::On || view->slot() == ImageSlot::Arka) {
            view->fitToWindow();
        }
    }
}

// The transfer driver attaches here; until then the request is only announced.
void TFZidizaZodo3::TransferRecord() {
    Q_EMIT transferRequested();
}

void TFZidizaZodo3::SaveOnly() {
    // On the front page the form is cleared before saving, so a new record begins; on any other
    // page the fields stay, so the picture joins the record being edited.
    if (editArea_->pages()->currentIndex() == EditArea::kFrontPage) {
        ClearReadingForm();
    }
    form_.setText(QStringLiteral("EDIT_BELGETIPI"), QStringLiteral("Sadece Kaydet !"));
    const QString path = SaveSideImage(slots_.image(ImageSlot::Temp), dm_->values().archiveFolder);
    // Only the back page stores to EDIT_ARKAYUZ and the Arka slot; any other page, the front
    // included, stores to EDIT_ONYUZ and the On slot.
    const bool back = editArea_->pages()->currentIndex() == EditArea::kBackPage;
    form_.setText(back ? QStringLiteral("EDIT_ARKAYUZ") : QStringLiteral("EDIT_ONYUZ"), path);
    CopyImage(slots_, ImageSlot::Temp, back ? ImageSlot::Arka : ImageSlot::On);
    SaveRecord();
}

// Scanning, the picture chooser, the side-view commands, the settings window and its password.

bool TFZidizaZodo3::acquireFromScanner() {
    // The scanner is made on first use and kept, so scannerNames and later scans share one
    // instance.
    if (!scanner_) {
        scanner_ = std::make_unique<SaneScanner>();
    }
    // Progress that arrives after the scan has ended must not overwrite later status texts.
    scanProgressShown_ = true;
    struct EndProgress {
        bool& shown;
        ~EndProgress() { shown = false; }
    } endProgress{scanProgressShown_};
    // Progress is posted to the window's event loop with a queued call; self is checked when that
    // call runs, so a window that is gone by then is not touched.
    const QPointer<TFZidizaZodo3> self(this);
    ScannerIntake scannerIntake{*scanner_,
                                dm_->settings(),
                                dm_->values(),
                                *this,
                                [this] {
                                    // The settings window offered from the scan opens only after
                                    // the access password is accepted.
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
    // The scanned picture lands in the Temp slot, where ScanCommand and SaveOnly take it from.
    return AcquireFromScanner(slots_, ImageSlot::Temp, scannerIntake);
}

void TFZidizaZodo3::showScanProgress(int percent) {
    if (scanProgressShown_) {
        ShowStatus(kScanningStatus + QStringLiteral(" %") + QString::number(percent));
    }
}

QStringList TFZidizaZodo3::scannerNames() {
    if (!scanner_) {
        scanner_ = std::make_unique<SaneScanner>();
    }
    std::vector<ScanSource> sources;
    // Listing sources runs through RunBlockingStep; only the source names are returned, in the
    // driver's order.
    RunBlockingStep([&] { sources = scanner_->sources(); });
    QStringList names;
    for (const ScanSource& source : sources) {
        names << source.name;
    }
    return names;
}

bool TFZidizaZodo3::backSideActive() const {
    // Any page other than the front counts as the back side, unlike SaveOnly, which treats only
    // kBackPage as back.
    return editArea_->pages()->currentIndex() != EditArea::kFrontPage;
}

void TFZidizaZodo3::rotateActiveSide() {
    const ImageSlot slot = backSideActive() ? ImageSlot::Arka : ImageSlot::On;
    slots_.setImage(slot, RotateImage(slots_.image(slot), 90));
}

void TFZidizaZodo3::CropToSelection() {
    const bool back = backSideActive();
    const ImageSlot slot = back ? ImageSlot::Arka : ImageSlot::On;
    if (!CropSlotToSelection(slots_, slot)) {
        return;
    }
    // The cropped picture replaces the file whose path the form holds for that side.
    const QString path = form_.text(back ? QStringLiteral("EDIT_ARKAYUZ") : QStringLiteral("EDIT_ONYUZ"));
    // A side that came from no file has nothing on disk to rewrite.
    if (!path.isEmpty()) {
        WriteImageFile(slots_.image(slot), path);
    }
}

bool TFZidizaZodo3::accessPasswordAccepted() {
    return CheckAccessPassword([this] { return TFSifreSor::ask(this); }, dm_->settings(), dm_->values());
}

bool TFZidizaZodo3::tabChangeAllowed(int index) {
    // Only the definitions tab asks for the access password; every other tab change is allowed.
    if (ribbon_->tabTitle(index) != kTabTanimlamalar) {
        return true;
    }
    bool allowed = false;
    runCommand([&] {
        if (!accessPasswordAccepted()) {
            RaiseError(QStringLiteral("Yetki Şifreniz Hatalı"));
        }
        // allowed is set only when the body runs to its end; an exception from the body, shown by
        // runCommand, leaves it false and the tab stays as it was.
        allowed = true;
    });
    return allowed;
}

void TFZidizaZodo3::ReloadSettings() {
    {
        // The settings window is scoped so that it is closed and destroyed before the values are
        // read again.
        TFImageAyar window(
            dm_->values(), dm_->settings(), *this, [this] { return scannerNames(); }, this);
        window.exec();
    }
    AppSettings& v = dm_->values();
    // The values are reread after the window closes; the current size is passed in, just as create
    // received it at start-up.
    AppSettingsReader(dm_->settings(), v).reloadAfterSettingsWindow(size());
    if (v.windowSize.isValid()) {
        resize(v.windowSize);
    }
    editArea_->setDebugPageVisible(v.debugPageVisible);
    // The card reader, the zone reader and the field checks each keep their own copy of the
    // separator, so each must be told of a change.
    cards_->setDateSeparator(v.dateSeparator);
    zones_->setDateSeparator(v.dateSeparator);
    fieldChecks_->setDateSeparator(v.dateSeparator);
    // FloatingPointShortest prints the resolution without trailing zeros: 300.0 shows as "300".
    ShowStatus(QStringLiteral("Seçili Tarayıcı : ") + v.defaultScanner + QStringLiteral(" Çözünürlük : ") +
               QString::number(v.workingResolution, 'g', QLocale::FloatingPointShortest));
}

void TFZidizaZodo3::ClearReadingForm() {
    dm_->records().ClearReadingForm();
}

void TFZidizaZodo3::SaveRecord() {
    dm_->records().Kaydet();
}

void TFZidizaZodo3::ScanIdentityCard() {
    bringToFront();
    // A hotkey pressed during another scan waits its turn; the check belongs to its own reading.
    requestScan(QString(), [this](const QString&) {
        const QString type = form_.text(QStringLiteral("EDIT_BELGETIPI"));
        if (QualifiesForAutoTransfer(dm_->values().autoTransferTypes, type)) {
            // With "Otomatik Forma Gonder" on, the scan command has just transferred this record.
            if (!dm_->values().transferAfterScan) {
                TransferRecord();
            }
            showMinimized();
        }
    });
}

void TFZidizaZodo3::receiveHandOver(const QString& path, ScanDone done) {
    bringToFront();
    // done answers the waiting second start once its scan has ended, before any error box is
    // shown.
    requestScan(path, std::move(done));
}

void TFZidizaZodo3::bringToFront() {
    // A minimized window is restored first; raise and activateWindow alone do not bring it back.
    if (isMinimized()) {
        showNormal();
    }
    raise();
    activateWindow();
}

void TFZidizaZodo3::openHelpPage(const QUrl& url, const QString& missingKey) {
    // An empty address opens nothing; the message names the support section and the key to fill in
    // Vizor.Ini.
    if (url.isEmpty()) {
        ShowMessage(QStringLiteral("Bu sayfanın adresi tanımlanmamış.\nVizor.Ini dosyasında [%1] \"%2\" "
                                   "anahtarına sunucu adresini yazınız.")
                        .arg(kSupportSection, missingKey));
        return;
    }
    QDesktopServices::openUrl(url);
}

void TFZidizaZodo3::showSupportContacts() {
    // The support window is given the contacts and opens each link it is asked for through the
    // desktop's handler.
    TFDestek window(
        ReadSupportContacts(dm_->settings()), [](const QUrl& url) { QDesktopServices::openUrl(url); }, this);
    window.exec();
}

void TFZidizaZodo3::openFeedbackMail() {
    // The feedback address is built from the support contacts; when it is empty, the message names
    // the "Destek EMail" key.
    openHelpPage(FeedbackMailUrl(ReadSupportContacts(dm_->settings())), QStringLiteral("Destek EMail"));
}
