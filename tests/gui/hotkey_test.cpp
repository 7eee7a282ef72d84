/*
 * Checks the global scan hotkey end to end. Each test builds a MainWindow over a temporary home
 * whose Vizor.Ini picks the key, presses real keys through xdotool, and counts scanCommandStarted
 * with a signal spy. One test runs once per data row, pairing a stored choice with the keys it
 * must answer to. The other checks that a negative choice registers nothing and that closing the
 * window releases the key. Modal questions raised by the scan or the close are answered from
 * timers, because the calls that raise them wait in the dialog's own event loop.
 */
#include "app/platform_factory.h"
#include "capture/sane_test_devices.h"
#include "support/temp_home.h"
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

void pressKeys(const QString& keys) {
    // Sends the keys to the X server with xdotool and requires exit status 0; on failure the
    // QCOMPARE returns only from this helper, so the calling test goes on already marked failed.
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}), 0);
}

// The scan that the hotkey starts may ask the operator (no scanner chosen yet); decline every question.
class ModalDismisser {
public:
    // Every 100 ms closes whatever modal widget is active, for as long as this object lives;
    // destroying it stops the timer, so its scope bounds the dismissing.
    ModalDismisser() {
        QObject::connect(&timer_, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
            }
        });
        timer_.start(100);
    }

private:
    QTimer timer_;
};

} // namespace

// The hotkey is grabbed on the X server, so a key synthesised by another program reaches it.
class HotkeyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The scan without a chosen scanner lists the attached ones: SANE's test driver, not the machine's.
    void initTestCase() { UseSaneTestDevices(); }

    // No stored value and the out-of-range 7 both fall back to Print Screen like choice 0, while 1
    // and 2 select their combinations; ctrl+s, choice 3, is left for the check that another
    // combination does nothing.
    void hotkeyOfEachChoiceStartsAScan_data() {
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<QString>("keys");
        QTest::newRow("missing: Print Screen") << QByteArray() << QStringLiteral("Print");
        QTest::newRow("7 counts as 0") << QByteArray("7") << QStringLiteral("Print");
        QTest::newRow("1: Ctrl+Alt+T") << QByteArray("1") << QStringLiteral("ctrl+alt+t");
        QTest::newRow("2: Ctrl+W") << QByteArray("2") << QStringLiteral("ctrl+w");
    }

    void hotkeyOfEachChoiceStartsAScan() {
        QFETCH(QByteArray, setting);
        QFETCH(QString, keys);
        TempHome home;
        // An empty setting writes no Vizor.Ini at all, so that row tests the default rather than a
        // stored 0.
        if (!setting.isEmpty()) {
            home.write(QStringLiteral("Vizor.Ini"),
                       "[Common]\nGlobal Key (Ins:0 CtrALtT:1 CtrW:2 CtrlS:3)=" + setting + "\n");
        }
        auto window = std::make_unique<MainWindow>(StartOptions{}, home.path(), CreatePlatformParts());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(window->hotkeyRegistered());
        QSignalSpy scans(window.get(), &MainWindow::scanCommandStarted);
        ModalDismisser dismisser;
        // Minimized, the window cannot take the keys as its own shortcut, so a scan can only come
        // from the grab.
        window->showMinimized();
        pressKeys(keys);
        QTRY_COMPARE_WITH_TIMEOUT(scans.size(), 1, 5000);
        // The hotkey starts the scan with an empty first argument: no picture file is named.
        QCOMPARE(scans.first().first().toString(), QString());
        // The scan brings the window back.
        QVERIFY(!window->isMinimized());
        // Another combination does nothing.
        pressKeys(QStringLiteral("ctrl+s"));
        // Nothing signals an ignored key, so the test waits a fixed 300 ms before checking that
        // the count stays at 1.
        QTest::qWait(300);
        QCOMPARE(scans.size(), 1);
    }

    void noHotkeyForNegativeChoiceAndNoneAfterClose() {
        TempHome home;
        // With a negative choice the window in the block below must register no hotkey; it is
        // destroyed before the second window is built.
        home.write(QStringLiteral("Vizor.Ini"), "[Common]\nGlobal Key (Ins:0 CtrALtT:1 CtrW:2 CtrlS:3)=-1\n");
        {
            MainWindow window(StartOptions{}, home.path(), CreatePlatformParts());
            QVERIFY(!window.hotkeyRegistered());
        }
        // A fresh home has no Vizor.Ini, so this window takes the default choice and must register
        // Print Screen.
        TempHome other;
        MainWindow window(StartOptions{}, other.path(), CreatePlatformParts());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.hotkeyRegistered());
        QSignalSpy scans(&window, &MainWindow::scanCommandStarted);
        // close() raises a modal question; this single shot fires inside that box's loop and
        // clicks Yes so the window really closes.
        QTimer::singleShot(100, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                box->button(QMessageBox::Yes)->click();
            }
        });
        window.close();
        QVERIFY(!window.hotkeyRegistered());
        // After the close the grab is gone, so Print Screen must start no scan during the 300 ms
        // wait.
        pressKeys(QStringLiteral("Print"));
        QTest::qWait(300);
        QCOMPARE(scans.size(), 0);
    }
};

QTEST_MAIN(HotkeyTest)
#include "hotkey_test.moc"
