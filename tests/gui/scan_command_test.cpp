/*
 * Drives the main window's scan command end to end on fixture pictures and checks the saved record
 * and the transferRequested signal. Each test writes a settings file into a throw-away home and
 * opens a MainWindow on it. It then either calls requestScan directly or presses the global hotkey
 * through xdotool, so that a file chooser opens and a modal handler answers it. Spies on
 * transferRequested and scanCommandFinished count the hand-ons and wait for the command to end.
 * The last test reads the KIMLIK table back to check that each record's front image belongs to its
 * own document.
 */
#include "app/platform_factory.h"
#include "core/picture_paths.h"
#include "modal_helpers.h"
#include "records/record_commands.h"
#include "session/scan_session.h"
#include "support/temp_home.h"
#include "ui/main_window.h"

#include <QAction>
#include <QFileDialog>
#include <QImageReader>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

// The scan command from intake to saved record on real pictures, with the hand-on to the transfer:
// after a reading when "Otomatik Forma Gonder" is on, and after a hotkey scan of a listed document type.

namespace {

// Builds an absolute path from VIZOR_SOURCE_DIR, so the fixtures are found whatever the working
// directory is.
QString sample(const char* name) {
    return QStringLiteral(VIZOR_SOURCE_DIR "/tests/fixtures/images/") + QString::fromLatin1(name);
}

// The settings file is written before MainWindow is constructed on the same home path, so the
// window starts with them. A window that fails to show only warns, which leaves the checks that
// follow to report the failure.
std::unique_ptr<MainWindow> openWindow(const TempHome& home, const QByteArray& settings) {
    home.write(QStringLiteral("Vizor.Ini"), settings);
    auto window = std::make_unique<MainWindow>(StartOptions{}, home.path(), CreatePlatformParts());
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) {
        qWarning("window not exposed");
    }
    return window;
}

// Gives one settings section; for example, on=true yields "[Tarama Sonrası]\nOtomatik Forma
// Gonder=1\n". Callers may append it after other sections.
QByteArray transferSetting(bool on) {
    return QByteArray("[Tarama Sonrası]\nOtomatik Forma Gonder=") + (on ? "1" : "0") + "\n";
}

} // namespace

class ScanCommandTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The three rows cover these cases. A read passport is not handed on with transfer off, and is
    // handed on once with transfer on. With the save-only command checked, the picture is stored
    // as "Sadece Kaydet !" and is not handed on even though transfer is on.
    void givenPictureIsReadOrStoredAndHandedOnWhenConfigured_data() {
        QTest::addColumn<bool>("transferAfterScan");
        QTest::addColumn<bool>("saveOnly");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("transfers");
        QTest::newRow("read, transfer off") << false << false << QStringLiteral("PASAPORT") << 0;
        QTest::newRow("read, transfer on") << true << false << QStringLiteral("PASAPORT") << 1;
        QTest::newRow("save only, transfer on") << true << true << QStringLiteral("Sadece Kaydet !") << 0;
    }

    void givenPictureIsReadOrStoredAndHandedOnWhenConfigured() {
        QFETCH(bool, transferAfterScan);
        QFETCH(bool, saveOnly);
        QFETCH(QString, type);
        QFETCH(int, transfers);
        TempHome home;
        auto window = openWindow(home, transferSetting(transferAfterScan));
        QSignalSpy handedOn(window.get(), &MainWindow::transferRequested);
        // Set before the scan so the command takes the store-only path only in the third row.
        window->command(QStringLiteral("bbSadeceKaydet"))->setChecked(saveOnly);

        // The checks follow at once with no wait, so the whole scan is expected to finish inside
        // this call.
        window->requestScan(sample("passport_td3.png"));

        QCOMPARE(window->form().text(QStringLiteral("EDIT_BELGETIPI")), type);
        // A positive record id shows that a record was saved in the read rows and in the save-only
        // row alike.
        QVERIFY(window->form().text(QStringLiteral("EDIT_KIMLIKID")).toLongLong() > 0);
        QVERIFY(!window->imageSlots().isEmpty(ImageSlot::Front));
        QCOMPARE(handedOn.size(), transfers);
    }

    // A hotkey passport is handed on and minimises the window. An identity card is neither handed
    // on nor minimised. An empty picture stands for a cancelled chooser.
    void hotkeyScanHandsOnListedTypesAndMinimises_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("transferAfterScan");
        QTest::addColumn<int>("transfers");
        QTest::addColumn<bool>("minimised");
        QTest::newRow("passport") << sample("passport_td3.png") << false << 1 << true;
        // The scan command has handed it on already; once is enough.
        QTest::newRow("passport, transfer after scan") << sample("passport_td3.png") << true << 1 << true;
        QTest::newRow("identity card") << sample("card_front.png") << false << 0 << false;
        QTest::newRow("chooser cancelled") << QString() << false << 0 << false;
    }

    void hotkeyScanHandsOnListedTypesAndMinimises() {
        QFETCH(QString, picture);
        QFETCH(bool, transferAfterScan);
        QFETCH(int, transfers);
        QFETCH(bool, minimised);
        TempHome home;
        // By the key's own legend, value 2 selects Ctrl+W, which is the combination xdotool
        // presses below.
        auto window = openWindow(home, "[Common]\nGlobal Key (Ins:0 CtrALtT:1 CtrW:2 CtrlS:3)=2\n" +
                                           transferSetting(transferAfterScan));
        QVERIFY(window->hotkeyRegistered());
        window->command(QStringLiteral("BBDosyadanSec"))->setChecked(true);
        QSignalSpy handedOn(window.get(), &MainWindow::transferRequested);
        QSignalSpy finished(window.get(), &MainWindow::scanCommandFinished);
        // Runs once the file dialog is modal. An empty picture rejects it; otherwise the fixture
        // is selected and the dialog accepted.
        whenModalShows<QFileDialog>([picture](QFileDialog* dialog) {
            if (picture.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(picture);
            static_cast<QDialog*>(dialog)->accept();
        });

        // The real X keyboard is used so that the registered global hotkey fires. A non-zero exit
        // from xdotool fails the test.
        QCOMPARE(
            QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+w")}),
            0);
        // Up to 30 seconds for reading a real picture. A cancelled chooser must also end the
        // command exactly once.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        // Retries until the window state matches, rather than sampling it once right after the
        // finished signal.
        QTRY_COMPARE(window->isMinimized(), minimised);
        QCOMPARE(handedOn.size(), transfers);
        // A cancelled chooser leaves no record to check.
        if (!picture.isEmpty()) {
            QVERIFY(window->form().text(QStringLiteral("EDIT_KIMLIKID")).toLongLong() > 0);
        }
    }

    // Keys pressed while a card is being recognised (reread, clear, save) wait for the reading to end;
    // every record keeps the images of its own document.
    void keysPressedMidReadingNeverMixDocuments() {
        TempHome home;
        auto window = openWindow(home, "");
        // The window has to be active so that the keys xdotool sends reach it.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // This first passport record gives the table a row of a different type for the image-size
        // check below.
        window->requestScan(sample("passport_td3.png"));
        QCOMPARE(window->form().text(QStringLiteral("EDIT_BELGETIPI")), QStringLiteral("PASAPORT"));

        bool pressed = false;
        // On the first entry into Recognising, F6, F5 and ctrl+F2 go out through the real
        // keyboard. The flag limits this to one press if the state is entered again during the
        // second scan.
        QObject::connect(&window->scanSession(), &ScanSession::stateChanged, window.get(),
                         [&](AppState state) {
                             if (state == AppState::Recognising && !pressed) {
                                 pressed = true;
                                 QProcess::execute(QStringLiteral("xdotool"),
                                                   {QStringLiteral("key"), QStringLiteral("F6"),
                                                    QStringLiteral("F5"), QStringLiteral("ctrl+F2")});
                             }
                         });
        window->requestScan(sample("card_front.png"));
        // Proves the keys were sent while the card was being recognised.
        QVERIFY(pressed);
        // The fixed wait lets the queued key commands start before polling. The session then has
        // up to 60 seconds to return to Ready.
        QTest::qWait(1500);
        QTRY_COMPARE_WITH_TIMEOUT(window->scanSession().state(), AppState::Ready, 60000);

        const QSize passportSize = QImageReader(sample("passport_td3.png")).size();
        const QSize cardSize = QImageReader(sample("card_front.png")).size();
        QSqlQuery rows = window->startup().records().store().exec(
            QStringLiteral("SELECT KIMLIKID, BELGETIPI, ONYUZ FROM KIMLIK ORDER BY KIMLIKID"));
        int cards = 0;
        // Rows without a front image are skipped. Every other front must have the pixel size of
        // its own type's sample, so an image stored under the wrong record shows up as a size
        // mismatch.
        while (rows.next()) {
            const QString type = rows.value(1).toString();
            const QString front = rows.value(2).toString();
            if (front.isEmpty()) {
                continue;
            }
            const QSize size = QImageReader(PicturePathOnDisk(home.path(), front)).size();
            if (type == QStringLiteral("PASAPORT")) {
                QCOMPARE(size, passportSize);
            } else {
                QCOMPARE(type, QStringLiteral("NÜFUS CUZDANI"));
                QCOMPARE(size, cardSize);
                ++cards;
            }
        }
        // At least one card record proves that the reading interrupted by the keys was still
        // saved.
        QVERIFY(cards >= 1);
    }
};

QTEST_MAIN(ScanCommandTest)
#include "scan_command_test.moc"
