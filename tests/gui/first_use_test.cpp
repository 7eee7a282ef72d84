/*
 * Covers what a new clerk first meets, with the main window and the settings window opened on a
 * temporary home folder, the SANE test devices and, for the connection trial, a PostgreSQL test
 * server. The window tests work through object names and whenModalShows handlers. Dropped files
 * are fed in as drag-and-drop events and read after the drop returns, so record counts are awaited
 * with QTRY. The settings tests build a SettingsDialog on a Settings and an AppSettings kept in
 * the fixture, with a ScriptedPrompter that collects its messages, then read back what was written
 * through a fresh Settings on the same folder. XDG_CONFIG_HOME points at a temporary folder, so
 * the key for protected passwords stays with the test.
 */
#include "capture/sane_test_devices.h"
#include "config/secret_box.h"
#include "modal_helpers.h"
#include "records/connection_secret.h"
#include "records/connection_string.h"
#include "records/record_store.h"
#include "records/records_test_support.h"
#include "support/temp_home.h"
#include "ui/basic_settings_page.h"
#include "ui/connection_fields.h"
#include "ui/empty_screen_hint.h"
#include "ui/main_window.h"
#include "ui/password_dialog.h"
#include "ui/scanner_choice_dialog.h"
#include "ui/settings_dialog.h"
#include "window_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlError>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QUrl>

namespace {

// The colour is a parameter so the TIFF pages below differ in colour as well as in size.
QImage portrait(QRgb colour = qRgb(30, 90, 160)) {
    QImage image(120, 160, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// VIZOR_SCREENSHOT_DIR=docs/screenshots keeps the pictures of the user guide.
void KeepScreenshot(QWidget* window, const QString& name) {
    // Without the variable nothing is saved, so ordinary runs write no screenshots.
    if (const QByteArray dir = qgetenv("VIZOR_SCREENSHOT_DIR"); !dir.isEmpty()) {
        // Layouts settle in posted events: let them, so the picture shows what the operator sees.
        QTest::qWait(50);
        // grab() takes the widget as drawn; the file name is joined to the folder with '/'.
        window->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name);
    }
}

// Sends DragEnter and then Drop at the window's centre, as a real drop would; a QVERIFY failure
// here leaves only this helper, but the test is already marked failed.
void dropFiles(QWidget* window, const QStringList& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files) {
        urls << QUrl::fromLocalFile(file);
    }
    data.setUrls(urls);
    const QPoint at = window->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    QVERIFY(drop.isAccepted());
}

// A PostgreSQL role that must give its password: the test server trusts its own user only.
const QString kRole = QStringLiteral("kasa");
// Holds a semicolon, which separates the fields of the connection string, and Turkish letters.
const QString kRolePassword = QStringLiteral("doğru;şifre");

// Returns an empty string once the role is ready, otherwise the text of the first failure.
QString requirePasswordFor(const PostgresServer& server) {
    QFile hba(server.socketFolder() + QStringLiteral("/data/pg_hba.conf"));
    if (!hba.open(QIODevice::ReadOnly)) {
        return QStringLiteral("pg_hba.conf not readable");
    }
    // The new rule goes first because pg_hba.conf rules are matched top down and the first match
    // decides, so kasa must give a password over the socket before any trust rule could admit it.
    const QByteArray rules = "local all kasa scram-sha-256\n" + hba.readAll();
    hba.close();
    if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate) || hba.write(rules) != rules.size()) {
        return QStringLiteral("pg_hba.conf not writable");
    }
    hba.close();
    // Connects as vizor, the user the server trusts, over the Unix socket: a host name that is a
    // folder makes libpq use the socket inside it.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("pg-role"));
    db.setHostName(server.socketFolder());
    db.setPort(5432);
    db.setDatabaseName(QStringLiteral("vizor"));
    db.setUserName(QStringLiteral("vizor"));
    QString failure;
    if (!db.open()) {
        failure = db.lastError().text();
    } else {
        QSqlQuery query(db);
        // IF EXISTS keeps a rerun from failing on a role left from before; the result of this
        // query is not checked.
        query.exec(QStringLiteral("DROP ROLE IF EXISTS kasa"));
        if (!query.exec(QStringLiteral("CREATE ROLE kasa LOGIN PASSWORD '%1'").arg(kRolePassword)) ||
            !query.exec(QStringLiteral("GRANT ALL ON SCHEMA public TO kasa")) ||
            !query.exec(QStringLiteral("SELECT pg_reload_conf()"))) {
            failure = query.lastError().text();
        }
        db.close();
    }
    // The handle is released before removeDatabase, which otherwise warns that the connection is
    // still in use.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("pg-role"));
    return failure;
}

} // namespace

// What a new clerk meets: the hint on the empty screen, pictures dropped onto the window, F2 before a
// scanner is chosen, and "Temel Ayarlar" with its connection trial.
class FirstUseTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<MainWindow> openWindow(const QByteArray& extraSettings = {}) {
        return OpenMainWindow(*home_, extraSettings);
    }
    QString writePicture(const QString& name, const QImage& image = portrait()) {
        return WritePicture(*home_, name, image);
    }
    static int listedRecords(MainWindow& window) {
        return window.findChild<QTableView*>(QStringLiteral("DBGx"))->model()->rowCount();
    }
    // Each call writes ini as the whole settings file and gives the new dialog a new settings_ and
    // values_.
    std::unique_ptr<SettingsDialog> openSettings(const QByteArray& ini) {
        home_->write(QStringLiteral("Vizor.Ini"), ini);
        settings_ = std::make_unique<Settings>(home_->path());
        values_ = AppSettings();
        AppSettingsReader(*settings_, values_).prepareConfigFolder();
        auto dialog = std::make_unique<SettingsDialog>(values_, *settings_, prompter_,
                                                       [] { return QStringList{kSaneTestDeviceName}; });
        dialog->show();
        return dialog;
    }
    static QString rawText(SettingsDialog& dialog) {
        return dialog.findChild<QPlainTextEdit*>(QStringLiteral("MEMO_VIZOR"))->toPlainText();
    }
    static void fillServer(ConnectionFields* fields, const QString& host, const QString& user,
                           const QString& password) {
        auto* kind = fields->findChild<QComboBox*>(QStringLiteral("DatabaseKind"));
        kind->setCurrentIndex(kind->findText(QStringLiteral("PostgreSQL sunucusu")));
        const auto type = [fields](const char* name, const QString& text) {
            auto* edit = fields->findChild<QLineEdit*>(QString::fromLatin1(name));
            // selectAll makes the commit string replace the old text, so later calls overwrite
            // earlier values, as the trial loop needs.
            edit->selectAll();
            // Typed as a keyboard's input method delivers Turkish letters.
            QInputMethodEvent typed;
            typed.setCommitString(text);
            QApplication::sendEvent(edit, &typed);
        };
        type("DatabaseHost", host);
        type("DatabasePort", QStringLiteral("5432"));
        type("DatabaseName", QStringLiteral("vizor"));
        type("DatabaseUser", user);
        type("DatabasePassword", password);
    }

    // Lives as long as the test object; XDG_CONFIG_HOME points here for the whole run.
    QTemporaryDir config_;
    std::unique_ptr<TempHome> home_;
    std::unique_ptr<Settings> settings_;
    AppSettings values_;
    // Collects the messages the settings window would show; init replaces it so each test reads
    // its own messages from index 0.
    ScriptedPrompter prompter_;

private Q_SLOTS:
    void initTestCase() {
        UseSaneTestDevices("Color pattern");
        // Protected passwords go with a key of the test's own.
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    }
    void init() {
        home_ = std::make_unique<TempHome>();
        prompter_ = ScriptedPrompter();
    }
    void cleanup() { home_.reset(); }

    void emptyScreenSaysHowADocumentGetsIn() {
        struct Case {
            QByteArray settings;
            QString says;
        };
        const Case cases[] = {
            {"Default Scanner=\n", QStringLiteral("henüz bir tarayıcı seçilmedi")},
            {"Default Scanner=" + kSaneTestDeviceName.toUtf8() + "\n",
             QStringLiteral("\"%1\" tarayıcısıyla").arg(kSaneTestDeviceName)},
        };
        for (const Case& c : cases) {
            auto window = openWindow(c.settings);
            // Only the case without a scanner is kept as a screenshot.
            if (c.settings == "Default Scanner=\n") {
                KeepScreenshot(window.get(), QStringLiteral("first-screen.png"));
            }
            auto* hint = window->findChild<EmptyScreenHint*>(QStringLiteral("EmptyScreenHint"));
            QVERIFY(hint != nullptr);
            QVERIFY(hint->isVisible());
            QVERIFY2(hint->text().contains(c.says), qPrintable(hint->text()));
            QVERIFY(hint->text().contains(QStringLiteral("\"Dosyadan Seç\"")));
            QVERIFY(hint->text().contains(QStringLiteral("sürükleyip bırakın")));
            // It covers the front side's view and goes with the first document.
            QCOMPARE(hint->parentWidget()->objectName(), QStringLiteral("IMAGE_ON"));
            // Filling the front slot must hide the hint.
            window->imageSlots().setImage(ImageSlot::Front, portrait());
            QVERIFY(!hint->isVisible());
        }
    }

    // Two pictures and a text file: a plain picture, a TIFF of two pages (one record each) and a file
    // that is no picture, which gets the message "Dosyadan Seç" gives.
    void droppedPicturesAreReadInTurnEachIntoItsOwnRecord() {
        auto window = openWindow();
        window->command(QStringLiteral("bbSadeceKaydet"))->setChecked(true);
        QCOMPARE(listedRecords(*window), 0);
        const QString single = writePicture(QStringLiteral("gelen/tek.png"));
        // The TIFF path is only named here; convert writes the file from the two PNGs.
        const QString tiff = home_->file(QStringLiteral("gelen/iki-sayfa.tif"));
        const QString red = writePicture(QStringLiteral("sayfa1.png"), portrait(qRgb(200, 40, 40)));
        // The second page is 90 × 120, so it can be told from the 120 × 160 first page by size.
        const QString green =
            writePicture(QStringLiteral("sayfa2.png"), portrait(qRgb(40, 200, 40)).scaled(90, 120));
        // The external convert tool joins the PNGs into one two-page TIFF; exit code 0 means it
        // worked, and the next line confirms the two images.
        QCOMPARE(QProcess::execute(QStringLiteral("convert"), {red, green, tiff}), 0);
        QCOMPARE(QImageReader(tiff).imageCount(), 2);
        home_->write(QStringLiteral("gelen/not.txt"), "bir not, resim değil");

        QString message;
        // The message box comes up while the pictures are read after the drop, so its handler must
        // be registered first.
        whenModalShows<QMessageBox>([&message](QMessageBox* box) {
            message = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        dropFiles(window.get(), {single, home_->file(QStringLiteral("gelen/not.txt")), tiff});
        // The drop returns at once; the pictures are read after it.
        QCOMPARE(listedRecords(*window), 0);

        // Three records: one from tek.png and one for each TIFF page, while not.txt adds none.
        QTRY_COMPARE(listedRecords(*window), 3);
        QTRY_VERIFY(message.startsWith(QStringLiteral("Resim okunamadı: ")));
        QVERIFY(message.contains(QStringLiteral("not.txt")));
        // The last record holds the TIFF's second page; the pages' own copies are gone.
        QCOMPARE(window->imageSlots().image(ImageSlot::Front).size(), QSize(90, 120));
        // Copies of the pages go under temp with names starting "birakilan-"; once reading is
        // done, none may be left.
        QCOMPARE(QDir(home_->file(QStringLiteral("temp"))).entryList({QStringLiteral("birakilan-*")}),
                 QStringList());
        // A drag of something other than files is not taken.
        QMimeData words;
        words.setText(QStringLiteral("metin"));
        QDragEnterEvent text(window->rect().center(), Qt::CopyAction, &words, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &text);
        QVERIFY(!text.isAccepted());
    }

    void aDroppedPassportIsReadIntoARecord() {
        auto window = openWindow();
        dropFiles(window.get(), {QStringLiteral(VIZOR_SOURCE_DIR "/tests/fixtures/images/passport_td3.png")});
        // Reading the passport can take long, hence two minutes in place of QTRY's default of five
        // seconds.
        QTRY_COMPARE_WITH_TIMEOUT(listedRecords(*window), 1, 120000);
        // The expected number and surname are the ones printed in the fixture picture.
        QCOMPARE(window->form().text(QStringLiteral("EDIT_PASS_NO")), QStringLiteral("L898902C3"));
        QCOMPARE(window->form().text(QStringLiteral("EDIT_SOYADI")), QStringLiteral("ERIKSSON"));
        QVERIFY(!window->findChild<EmptyScreenHint*>()->isVisible());
        KeepScreenshot(window.get(), QStringLiteral("drop-read.png"));
    }

    // "Dosyadan Seç" takes a picture this once; choosing the scanner stores it and the scan goes on,
    // without the access password.
    void f2WithoutAScannerOffersTheScannersOrAPictureFile() {
        // With no scanner chosen and 150 dpi set, SBTara must offer the scanner choice window.
        auto window = openWindow("Default Scanner=\n[Scanner]\nDefault Resolution=150\n");
        window->command(QStringLiteral("bbSadeceKaydet"))->setChecked(true);
        bool passwordAsked = false;
        QTimer refusePassword;
        // Every 50 ms the timer refuses any open password prompt and notes it, so an unwanted
        // prompt ends in a failed check at the end rather than a hang.
        connect(&refusePassword, &QTimer::timeout, [&passwordAsked] {
            if (auto* prompt = qobject_cast<PasswordDialog*>(QApplication::activeModalWidget())) {
                passwordAsked = true;
                prompt->reject();
            }
        });
        refusePassword.start(50);

        const QString picture = writePicture(QStringLiteral("misafir.png"));
        // The file chooser opens only after FromFile is clicked inside the choice window, so its
        // handler is registered from within the choice handler.
        whenModalShows<ScannerChoiceDialog>([picture](ScannerChoiceDialog* choice) {
            whenModalShows<QFileDialog>([picture](QFileDialog* dialog) {
                dialog->selectFile(picture);
                static_cast<QDialog*>(dialog)->accept();
            });
            choice->findChild<QPushButton*>(QStringLiteral("FromFile"))->click();
        });
        window->command(QStringLiteral("SBTara"))->trigger();
        QCOMPARE(window->imageSlots().image(ImageSlot::Front).size(), QSize(120, 160));
        // A picture taken from file leaves the scanner unchosen.
        QCOMPARE(window->startup().deskState().scannerName, QString());

        QStringList listed;
        whenModalShows<ScannerChoiceDialog>([&listed](ScannerChoiceDialog* choice) {
            KeepScreenshot(choice, QStringLiteral("f2-scanner-choice.png"));
            auto* list = choice->findChild<QListWidget*>(QStringLiteral("ScannerList"));
            for (int i = 0; i < list->count(); ++i) {
                listed << list->item(i)->text();
            }
            // ChooseAndScan must store the scanner and go on with the scan.
            choice->findChild<QPushButton*>(QStringLiteral("ChooseAndScan"))->click();
        });
        window->command(QStringLiteral("SBTara"))->trigger();
        // The test driver's two devices share one name: one entry.
        QCOMPARE(listed, QStringList{kSaneTestDeviceName});
        QCOMPARE(window->startup().deskState().scannerName, kSaneTestDeviceName);
        // The choice is written to Default Scanner in [Common] of the settings file, not only kept
        // in memory.
        QCOMPARE(Settings(home_->path())
                     .ReadSetting(kMainSettings, QStringLiteral("Common"), QStringLiteral("Default Scanner"),
                                  QString()),
                 kSaneTestDeviceName);
        // 80 × 50 mm at 150 dpi, turned a quarter: the page came from the scanner.
        QVERIFY(qAbs(window->imageSlots().image(ImageSlot::Work).height() - 472) <= 2);
        // Two records: the picture from file and the scanned page.
        QCOMPARE(listedRecords(*window), 2);
        QVERIFY(!passwordAsked);
    }

    void basicSettingsWriteTheKeysTheRawEditorShows() {
        // The comment line in [Common] must survive the page's writes.
        auto dialog =
            openSettings("[Common]\nDefault Scanner=\n; yorum kalır\n[Scanner]\nDefault Resolution=300\n");
        auto* pages = dialog->findChild<QTabWidget*>(QStringLiteral("PC"));
        QCOMPARE(pages->tabText(0), QStringLiteral("Temel Ayarlar"));
        QCOMPARE(pages->tabText(1), QStringLiteral("Program Ayarları"));
        QCOMPARE(pages->currentIndex(), 0);
        auto* page = dialog->findChild<BasicSettingsPage*>();

        // Index 0 is the test device, the only name the scanner lambda gives.
        page->findChild<QComboBox*>(QStringLiteral("BasicScanner"))->setCurrentIndex(0);
        page->findChild<QComboBox*>(QStringLiteral("ScanResolution"))->setCurrentText(QStringLiteral("600"));
        fillServer(page->findChild<ConnectionFields*>(QStringLiteral("RecordDatabase")),
                   QStringLiteral("db.otel"), QStringLiteral("resepsiyon"), QStringLiteral("gizli"));
        page->findChild<QRadioButton*>(QStringLiteral("TransferWebPage"))->click();
        QTest::keyClicks(page->findChild<QLineEdit*>(QStringLiteral("DevToolsAddress")),
                         QStringLiteral("http://127.0.0.1:9222"));
        page->findChild<QSpinBox*>(QStringLiteral("ImageRetentionDays"))->setValue(30);

        // The raw editor's text is taken after the page edits, so it shows what the page has
        // written so far.
        const QString raw = rawText(*dialog);
        for (const char* line : {"Default Resolution=600", "Web Sayfasina Aktarim Yapilacak=1",
                                 "Web Tarayici DevTools Adresi=http://127.0.0.1:9222",
                                 "Resim Saklama Süresi (gün)=30", "; yorum kalır"}) {
            QVERIFY2(raw.contains(QString::fromUtf8(line)), line);
        }
        // The database password must not appear in clear in the raw text.
        QVERIFY(!raw.contains(QStringLiteral("gizli")));
        // The trial's answer stands under its button, across the group's width.
        auto* database = page->findChild<ConnectionFields*>(QStringLiteral("RecordDatabase"));
        // Whatever the trial's outcome, some answer must appear, and it must sit below the button.
        database->findChild<QPushButton*>(QStringLiteral("TryConnection"))->click();
        auto* answer = database->findChild<QLabel*>(QStringLiteral("ConnectionResult"));
        QVERIFY(!answer->text().isEmpty());
        QVERIFY(answer->geometry().top() >=
                database->findChild<QPushButton*>(QStringLiteral("TryConnection"))->geometry().bottom());
        KeepScreenshot(dialog.get(), QStringLiteral("basic-settings.png"));
        QVERIFY(!raw.contains(QStringLiteral("Kişisel Veri Saklama")));

        // What the raw editor says is what the page shows when it comes back.
        pages->setCurrentIndex(1);
        auto* memo = dialog->findChild<QPlainTextEdit*>(QStringLiteral("MEMO_VIZOR"));
        // An edit made in the raw editor on tab 1 must show in the page's field once tab 0 is
        // back.
        memo->setPlainText(memo->toPlainText().replace(QStringLiteral("Default Resolution=600"),
                                                       QStringLiteral("Default Resolution=200")));
        pages->setCurrentIndex(0);
        QCOMPARE(page->findChild<QComboBox*>(QStringLiteral("ScanResolution"))->currentText(),
                 QStringLiteral("200"));

        // Saving writes the settings file and reports through the prompter.
        dialog->findChild<QPushButton*>(QStringLiteral("BTN_TARAYICI_OCR_KAYDET"))->click();
        QCOMPARE(prompter_.messages.value(0), QStringLiteral("Tarayıcı ve OCR Ayarlarınız Kaydedildi"));
        const Settings stored(home_->path());
        const auto read = [&stored](const char* section, const char* key) {
            return stored.ReadSetting(kMainSettings, QString::fromUtf8(section), QString::fromUtf8(key),
                                      QString());
        };
        QCOMPARE(read("Common", "Default Scanner"), kSaneTestDeviceName);
        QCOMPARE(read("Scanner", "Default Resolution"), QStringLiteral("200"));
        const QString connection = read("Kimlik Veritabani", "Connection String");
        // Every field of the connection is written in clear except the password, which starts with
        // kProtectedSecretPrefix.
        QVERIFY2(connection.startsWith(QStringLiteral("Provider=PostgreSQL;Host=db.otel;Port=5432;Database="
                                                      "vizor;User ID=resepsiyon;Password=") +
                                       kProtectedSecretPrefix),
                 qPrintable(connection));
        // Unprotecting with the default key file, under the test's config folder, must give back
        // the typed password.
        const ConnectionSpec parsed = ParseConnectionString(
            UnprotectConnectionPasswords(connection, DefaultSecretKeyFile()), home_->path());
        QCOMPARE(parsed.password, QStringLiteral("gizli"));
        QCOMPARE(parsed.host, QStringLiteral("db.otel"));
    }

    void tryConnectionSaysWhetherTheServerTookThePassword() {
        const PostgresServer& server = PostgresServer::instance();
        // QFAIL rather than a skip: without a server the trial cannot be checked.
        if (!server.failure().isEmpty()) {
            QFAIL(qPrintable(server.failure()));
        }
        const QString setUp = requirePasswordFor(server);
        QVERIFY2(setUp.isEmpty(), qPrintable(setUp));
        auto dialog = openSettings("[Common]\nDefault Scanner=\n");
        auto* fields = dialog->findChild<ConnectionFields*>(QStringLiteral("RecordDatabase"));
        struct Case {
            QString password;
            QString says;
        };
        const Case cases[] = {
            {kRolePassword, QStringLiteral("Bağlantı başarılı: ")},
            {QStringLiteral("yanlış"), QStringLiteral("Bağlanılamadı: ")},
        };
        for (const Case& c : cases) {
            // fillServer overwrites every field each round, so the password is the only thing that
            // differs between the cases.
            fillServer(fields, server.socketFolder(), kRole, c.password);
            fields->findChild<QPushButton*>(QStringLiteral("TryConnection"))->click();
            QVERIFY2(fields->trialText().startsWith(c.says), qPrintable(fields->trialText()));
            // Neither answer may quote the password that was typed.
            QVERIFY2(!fields->trialText().contains(c.password), qPrintable(fields->trialText()));
        }
        // The record store opens the password as the page stores it, protected.
        fillServer(fields, server.socketFolder(), kRole, kRolePassword);
        // The string taken from the fields carries the password in protected form.
        QVERIFY(fields->connectionString().contains(kProtectedSecretPrefix));
        const Settings stored(home_->path());
        stored.WriteSetting(kMainSettings, QStringLiteral("Kimlik Veritabani"),
                            QStringLiteral("Connection String"), fields->connectionString());
        // RecordStore reads the connection from the same settings file and must unprotect the
        // password to log in as kasa, since the new hba rule demands it.
        RecordStore store(stored, home_->path());
        const ConnectOutcome connected = store.connectDatabase();
        QVERIFY2(connected.connected(), qPrintable(connected.error));
    }
};

QTEST_MAIN(FirstUseTest)
#include "first_use_test.moc"
