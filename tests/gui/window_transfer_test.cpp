// The window transfer from the main window into real programs' forms, in a desktop session with the
// accessibility bus (scripts/with-atspi): a passport read from a fixture goes by F3 into the project's
// Qt form, after the reading into a GTK form (yad), and the target form is defined by a drag.
#include "app/platform_factory.h"
#include "config/app_settings.h"
#include "config/settings.h"
#include "core/eexception.h"
#include "core/prompter.h"
#include "records/record_commands.h"
#include "support/recording_window_system.h"
#include "support/temp_home.h"
#include "transfer/transfer_routes.h"
#include "transfer/window_delivery.h"
#include "transfer/window_system_atspi.h"
#include "ui/main_window.h"
#include "ui/target_form_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>

namespace {

// VIZOR_SOURCE_DIR has to be a string literal because it is joined to the folder at compile time,
// so the fixture path is absolute and does not depend on the working directory.
QString sample(const char* name) {
    return QStringLiteral(VIZOR_SOURCE_DIR "/tests/fixtures/images/") + QString::fromLatin1(name);
}

// Polls up to 200 times with 100 ms pauses, so it gives up after about 20 seconds and returns
// kNoWindow. qWait keeps events flowing, so the started program can map its window meanwhile.
// Callers QVERIFY the result against kNoWindow.
WindowHandle waitForWindow(WindowSystem& windows, const std::u16string& cls, const std::u16string& caption) {
    for (int i = 0; i < 200; ++i) {
        if (WindowHandle h = windows.FindTopLevel(cls, caption)) {
            return h;
        }
        QTest::qWait(100);
    }
    return kNoWindow;
}

// Resolves a control path such as "1;3" below the given top-level window, then reads that
// control's text through the same window system and converts it from UTF-16.
QString textAt(WindowSystem& windows, WindowHandle window, const char16_t* path) {
    return QString::fromStdU16String(windows.Text(ResolveControlPath(windows, window, path)));
}

// With VIZOR_SCREENSHOTS set to a folder, the whole screen is saved there at the moments worth showing.
void screenshot(const char* name) {
    // An unset or empty variable turns screenshots off entirely.
    const QString folder = qEnvironmentVariable("VIZOR_SCREENSHOTS");
    if (!folder.isEmpty()) {
        // The pause lets pending painting finish so the grab shows what the last step drew.
        QTest::qWait(300);
        QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') +
                                                             QString::fromLatin1(name));
    }
}

// Needs a status bar named RStatusBar with at least one QLabel child. The first label's text is
// the line the transfer messages are checked against.
QString statusLine(MainWindow& window) {
    return window.findChild<QStatusBar*>(QStringLiteral("RStatusBar"))
        ->findChildren<QLabel*>()
        .first()
        ->text();
}

// Reads the AKTARILDI counter of the newest KIMLIK row, the one with the highest KIMLIKID, or -1
// when there is no row. The Qt test expects 1 after F3 and 2 after the LBAktar command.
int transferCount(MainWindow& window) {
    QSqlQuery query = window.startup().records().store().exec(
        QStringLiteral("SELECT AKTARILDI FROM KIMLIK ORDER BY KIMLIKID DESC"));
    return query.next() ? query.value(0).toInt() : -1;
}

// Writes the settings exactly as given, with no added [Common] lines. It moves the window to x=500
// because the Qt target sits at x=40 and is 420 wide, so it ends at x=460 and stays uncovered.
std::unique_ptr<MainWindow> openWindow(const TempHome& home, const QByteArray& settings) {
    home.write(QStringLiteral("Vizor.Ini"), settings);
    auto window = std::make_unique<MainWindow>(StartOptions{}, home.path(), CreatePlatformParts());
    window->move(500, 0);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) {
        qWarning("window not exposed");
    }
    return window;
}

// Answers every question with Yes and keeps the notices.
struct YesPrompter : Prompter {
    // Error and plain notices land here in arrival order. Status text is dropped and Confirm
    // always says yes, so the dialog never blocks on a question.
    QStringList messages;
    void ShowStatus(const QString&) override {}
    bool Confirm(const QString&) override { return true; }
    void ShowMessage(const QString& text) override { messages << text; }
    void ShowError(const QString& text) override { messages << text; }
};

// Maps each record field to "class path" in the target form. TCNO has no target, so only five of
// the six rows are transferred, which is the "5 alan" in the expected status line.
const char* const kQtTargetMap =
    "ADI=Edit 1;1\r\nSOYADI=Edit 1;3\r\nDOGUMTARIHI=Edit 1;5\r\nDOGUMYERI=Edit 1;7\r\n"
    "PASS_NO=Edit 1;9\r\nTCNO=\r\n";

} // namespace

class WindowTransferTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void f3SendsTheReadPassportIntoTheQtForm() {
        QProcess target;
        target.start(QStringLiteral(VIZOR_QT_TARGET), {});
        QVERIFY(target.waitForStarted());
        auto windows = CreateAtspiWindowSystem();
        // The Qt target sets its application name to misafirformu, and that is the class looked up
        // here.
        const WindowHandle form = waitForWindow(*windows, u"misafirformu", u"Misafir Kayıt");
        QVERIFY(form != kNoWindow);

        TempHome home;
        // Written before the window opens because the send list is read at start, giving six rows,
        // one per map line.
        home.write(QStringLiteral("Config/PostInfo2.cfg"), kQtTargetMap);
        // Caption and class must match the target form for F3 to find it.
        auto window = openWindow(home, "[Aktarim]\nAktarilacak Form Adi=Misafir Kayıt\n"
                                       "Aktarilacak Form Class=misafirformu\n");
        QCOMPARE(window->sendList().rows().size(), 6); // loaded at start
        window->requestScan(sample("passport_td3.png"));
        const ReadingForm& f = window->form();
        QCOMPARE(f.text(QStringLiteral("EDIT_BELGETIPI")), QStringLiteral("PASAPORT"));
        QVERIFY(!f.text(QStringLiteral("EDIT_ADI")).isEmpty());

        // F3 only reaches the window once it is active, so the test waits for activation before
        // the key click.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_F3);
        // Waits up to 20 s and prints the current status line if the message never comes.
        QTRY_VERIFY2_WITH_TIMEOUT(statusLine(*window).contains(QStringLiteral("formuna gönderildi.")),
                                  qPrintable(statusLine(*window)), 20000);
        QCOMPARE(textAt(*windows, form, u"1;1"), f.text(QStringLiteral("EDIT_ADI")));
        QCOMPARE(textAt(*windows, form, u"1;3"), f.text(QStringLiteral("EDIT_SOYADI")));
        QString birthDate = f.text(QStringLiteral("EDIT_DOGUMTARIHI"));
        // The form holds the date without dots, so a reading of 01.02.1980 is expected as
        // 01021980. Note that remove() changes birthDate in place.
        QCOMPARE(textAt(*windows, form, u"1;5"), birthDate.remove(QLatin1Char('.')));
        QCOMPARE(textAt(*windows, form, u"1;9"), f.text(QStringLiteral("EDIT_PASS_NO")));
        // A passport without a birthplace: the zone reader put the nationality there, and it was saved.
        QCOMPARE(textAt(*windows, form, u"1;7"), f.text(QStringLiteral("EDIT_PASS_UYRUK")));
        // The full status line: the dative of "name surname", then the form as caption:class, then
        // the count of 5.
        QCOMPARE(statusLine(*window),
                 DativeOfName(f.text(QStringLiteral("EDIT_ADI")) + QLatin1Char(' ') +
                              f.text(QStringLiteral("EDIT_SOYADI"))) +
                     QStringLiteral(
                         " ait kayıt Misafir Kayıt:misafirformu formuna gönderildi. 5 alan aktarıldı."));
        QCOMPARE(transferCount(*window), 1);
        screenshot("window-transfer-qt-form.png");
        // A second transfer through the command rather than the key must raise the counter to 2.
        window->command(QStringLiteral("LBAktar"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(transferCount(*window), 2, 20000);
        // Kill and then wait, so the child process is reaped before the test ends.
        target.kill();
        target.waitForFinished();
    }

    void afterTheReadingTheRecordGoesIntoTheGtkForm() {
        QProcess yad;
        // The title is the caption waitForWindow looks for. GTK windows from yad report the class
        // "Yad".
        yad.start(QStringLiteral("yad"), {QStringLiteral("--form"), QStringLiteral("--title=Misafir Formu"),
                                          QStringLiteral("--field=Adı"), QStringLiteral("--field=Soyadı"),
                                          QStringLiteral("--field=Not"), QString(), QString(), QString()});
        QVERIFY(yad.waitForStarted());
        auto windows = CreateAtspiWindowSystem();
        const WindowHandle form = waitForWindow(*windows, u"Yad", u"Misafir Formu");
        QVERIFY(form != kNoWindow);

        TempHome home;
        // Paths here are deeper ("1;1;1;1;5") because the GTK form nests its entries further down.
        home.write(QStringLiteral("Config/KimlikAktar2.cfg"),
                   "ADI=Edit 1;1;1;1;5\r\nSOYADI=Edit 1;1;1;1;3\r\n");
        // Only the second form's class is set, so the caption is empty and the status reads "
        // :Yad". Letter folding is on, and automatic send means the scan alone triggers the
        // transfer.
        auto window = openWindow(home, "[Aktarim]\nAktarilacak 2.Form Class=Yad\n"
                                       "ÜÇÖİŞĞ ile UCOSIG ile degistir=1\n"
                                       "[Tarama Sonrası]\nOtomatik Forma Gonder=1\n");
        window->requestScan(sample("passport_td3.png"));
        QTRY_VERIFY2_WITH_TIMEOUT(statusLine(*window).contains(QStringLiteral(" :Yad formuna gönderildi.")),
                                  qPrintable(statusLine(*window)), 20000);
        const QString name = window->form().text(QStringLiteral("EDIT_ADI"));
        // With folding enabled, the GTK entry holds the folded name, not the name as read.
        QCOMPARE(textAt(*windows, form, u"1;1;1;1;5"), FoldTurkishLettersForTest(name));
        screenshot("window-transfer-gtk-form.png");

        // The button at path 1;2;2 is focused and given Return, so yad prints its fields and
        // exits.
        const WindowHandle ok = ResolveControlPath(*windows, form, u"1;2;2");
        windows->FocusControl(form, ok);
        windows->KeyDown(ok, VirtualKey::Return);
        windows->KeyUp(ok, VirtualKey::Return);
        QVERIFY(yad.waitForFinished(10000));
        // yad prints each of Adı, Soyadı and the empty Not followed by a bar, so the line ends in
        // two bars.
        QCOMPARE(QString::fromUtf8(yad.readAllStandardOutput()).trimmed(),
                 FoldTurkishLettersForTest(name) + QLatin1Char('|') +
                     FoldTurkishLettersForTest(window->form().text(QStringLiteral("EDIT_SOYADI"))) +
                     QStringLiteral("||"));
    }

    // A drag from the target picture onto the Qt form's first edit, then onto another program.
    void dragDefinesTheTargetForm() {
        QProcess target;
        target.start(QStringLiteral(VIZOR_QT_TARGET), {});
        QVERIFY(target.waitForStarted());
        QProcess yad;
        // Placed at 40,500 and 300x100, below the Qt form, which spans y 40 to 340, so a point
        // inside it belongs to another program.
        yad.start(QStringLiteral("yad"), {QStringLiteral("--entry"), QStringLiteral("--title=Başka"),
                                          QStringLiteral("--geometry=300x100+40+500")});
        QVERIFY(yad.waitForStarted());
        auto windows = CreateAtspiWindowSystem();
        QVERIFY(waitForWindow(*windows, u"misafirformu", u"Misafir Kayıt") != kNoWindow);
        QVERIFY(waitForWindow(*windows, u"Yad", u"Başka") != kNoWindow);

        TempHome home;
        Settings settings(home.path());
        AppSettings values;
        // Both definition files sit in the test folder root. The saved map is checked there later.
        values.postInfoFile = home.file(QStringLiteral("PostInfo2.cfg"));
        values.kimlikAktarFile = home.file(QStringLiteral("KimlikAktar2.cfg"));
        settings.WriteSetting(kMainSettings, QStringLiteral("Aktarim"),
                              QStringLiteral("Web Sayfasina Aktarim Yapilacak"), QStringLiteral("0"));
        YesPrompter prompter;
        // The two field names become the dialog's rows 0 and 1, which the drop fills in order.
        TargetFormWindow dialog({settings,
                                 values,
                                 prompter,
                                 *windows,
                                 {QStringLiteral("EDIT_ADI"), QStringLiteral("EDIT_SOYADI")}});
        // Kept at x=700 so the dialog never lies on the x=200 column probed below.
        dialog.move(700, 500);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Form 1 is chosen, which is why the save later writes PostInfo2.cfg.
        dialog.findChild<QAbstractButton*>(QStringLiteral("RGFormNo1"))->click();

        QPoint onEdit;
        // Walks down the column x=200 in 4-pixel steps from y=45 until the window under the point
        // has class Edit. Because y starts at 45, a found point is never the null QPoint that
        // marks "not found".
        for (int y = 45; y < 330 && onEdit.isNull(); y += 4) {
            const WindowHandle under = windows->WindowAt({200, y});
            if (windows->ClassName(under) == u"Edit") {
                onEdit = QPoint(200, y);
            }
        }
        QVERIFY(!onEdit.isNull());
        // The drag passes (100,60), inside the Qt form, before it ends on the edit.
        dialog.startTargetDrag();
        dialog.followTargetDrag(QPoint(100, 60));
        dialog.followTargetDrag(onEdit);
        screenshot("target-form-drag.png");
        dialog.dropTarget(onEdit);
        // The drop fills row 0, shows the form's class, and moves the current row on to 1.
        QCOMPARE(dialog.rows().at(0).value, QStringLiteral("Edit 1;1"));
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("AnaPencereTipi"))->text(),
                 QStringLiteral("misafirformu"));
        QCOMPARE(dialog.findChild<QTableWidget*>(QStringLiteral("VLE"))->currentRow(), 1);

        // Another program's window: refused, nothing changes.
        const QPoint onOther(190, 560);
        // (190,560) lies inside the yad window, x 40 to 340 and y 500 to 600, so it must resolve
        // to some window.
        QVERIFY(windows->WindowAt({onOther.x(), onOther.y()}) != kNoWindow);
        dialog.startTargetDrag();
        dialog.followTargetDrag(onOther);
        QString refused;
        // A refused drop throws EException. Its text is compared and row 1 stays empty.
        try {
            dialog.dropTarget(onOther);
        } catch (const EException& error) {
            refused = error.text();
        }
        QCOMPARE(refused, QStringLiteral("Farklı pencere seçtiniz."));
        QCOMPARE(dialog.rows().at(1).value, QString());

        dialog.findChild<QAbstractButton*>(QStringLiteral("saveButton"))->click();
        // The map is saved with CRLF lines. SOYADI stays unmapped because its drop was refused,
        // and the form's caption goes into the main settings.
        QCOMPARE(home.read(QStringLiteral("PostInfo2.cfg")), QByteArray("ADI=Edit 1;1\r\nSOYADI=\r\n"));
        QCOMPARE(settings.ReadSetting(kMainSettings, QStringLiteral("Aktarim"),
                                      QStringLiteral("Aktarilacak Form Adi"), {}),
                 QStringLiteral("Misafir Kayıt"));
        target.kill();
        yad.kill();
        target.waitForFinished();
        yad.waitForFinished();
    }

private:
    // Defined below the include that declares FoldTurkishLetters, so the GTK test can expect the
    // folded text.
    static QString FoldTurkishLettersForTest(const QString& text);
};

#include "transfer/window_form_route.h"
QString WindowTransferTest::FoldTurkishLettersForTest(const QString& text) {
    return FoldTurkishLetters(text);
}

// QTEST_MAIN builds the application and runs the private slots in order. The moc include is
// required because Q_OBJECT is declared in this source file.
QTEST_MAIN(WindowTransferTest)
#include "window_transfer_test.moc"
