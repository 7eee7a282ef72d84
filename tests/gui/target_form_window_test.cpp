/*
 * Tests the target-form window, which maps edits to the controls of another program's form,
 * against a window tree recorded in RecordingWindowSystem. Setup builds a temporary home,
 * Settings, AppSettings pointing at two config files, a ScriptedPrompter and that tree. In the
 * tree, TFMisafir holds a panel and a group box; the group box holds an inner panel with four
 * TEdits. Tests open the window through Setup::open and run a drag as startTargetDrag,
 * followTargetDrag and dropTarget, in that order. They then check the table rows, labels,
 * highlighted windows and written settings.
 */
#include "config/app_settings.h"
#include "config/settings.h"
#include "core/eexception.h"
#include "core/field_table.h"
#include "core/prompter.h"
#include "support/recording_window_system.h"
#include "support/temp_home.h"
#include "ui/target_form_window.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <algorithm>

// The target-form window against a recorded window tree: another program's form "Misafir" (class
// TFMisafir) lies at the bottom right of the screen, away from the window itself.

namespace {

// Logs every confirmation question and every message or error in order, and answers Confirm with
// answer, so a test can decline a prompt by setting it false. Status text is ignored.
struct ScriptedPrompter : Prompter {
    bool answer = true;
    QStringList questions, messages;
    void ShowStatus(const QString&) override {}
    bool Confirm(const QString& text) override {
        questions << text;
        return answer;
    }
    void ShowMessage(const QString& text) override { messages << text; }
    void ShowError(const QString& text) override { messages << text; }
};

struct Setup {
    TempHome home;
    Settings settings{home.path()};
    AppSettings values;
    ScriptedPrompter prompter;
    RecordingWindowSystem windows;
    WindowHandle target, edit;
    // A screen point inside the placed edit's rectangle (1000,800, size 80x20), used for drags and
    // drops.
    const QPoint onEdit{1010, 810};

    Setup() {
        values.postInfoFile = home.file(QStringLiteral("PostInfo2.cfg"));
        values.kimlikAktarFile = home.file(QStringLiteral("KimlikAktar2.cfg"));
        target = windows.add(kNoWindow, u"TFMisafir", u"Misafir");
        windows.placeAt(target, {900, 700}, 300, 200);
        windows.add(target, u"TPanel");
        const WindowHandle group = windows.add(target, u"TGroupBox");
        const WindowHandle inner = windows.add(group, u"TPanel");
        // The loop leaves edit holding the fourth TEdit, the only edit given a place on screen.
        for (int i = 0; i < 4; ++i) {
            edit = windows.add(inner, u"TEdit");
        }
        windows.placeAt(edit, {1000, 800}, 80, 20);
    }
    // Tests call this before open, because the window acts on the key when it opens (see
    // webModeWritesAtOnceAndShowsItsHint).
    void webMode(const char* on) {
        settings.WriteSetting(kMainSettings, QStringLiteral("Aktarim"),
                              QStringLiteral("Web Sayfasina Aktarim Yapilacak"), QString::fromLatin1(on));
    }
    // The last Parts member is the callback the window calls when web transfer is toggled; it
    // copies the flag into values so tests can check it. The window sits at 0,0, away from the
    // target at 900,700.
    std::unique_ptr<TargetFormWindow> open() {
        auto w = std::make_unique<TargetFormWindow>(
            TargetFormWindow::Parts{settings, values, prompter, windows, EditCreationOrder(),
                                    [this](bool on) { values.webTransfer = on; }});
        w->move(0, 0);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get())) {
            qWarning("window not exposed");
        }
        return w;
    }
    static QTableWidget* list(TargetFormWindow& w) {
        return w.findChild<QTableWidget*>(QStringLiteral("VLE"));
    }
    static QString label(TargetFormWindow& w, const char* name) {
        return w.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    // A whole drag with a single follow step, dropped at the same point.
    static void drag(TargetFormWindow& w, const QPoint& to) {
        w.startTargetDrag();
        w.followTargetDrag(to);
        w.dropTarget(to);
    }
};

} // namespace

class TargetFormWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // In non-web mode, each edit in EditCreationOrder gets one row. Saving with no form chosen
    // asks once and writes the second form's file. It also sets the second form's class key to an
    // empty value and leaves the first form's file unwritten.
    void opensWithARowForEveryEditAndSavesFormTwoWhenNoFormIsChosen() {
        Setup s;
        s.webMode("0");
        auto w = s.open();
        const QList<FieldMapRow> rows = w->rows();
        QCOMPARE(rows.size(), EditCreationOrder().size());
        QVERIFY(std::any_of(rows.begin(), rows.end(), [](const FieldMapRow& r) { return r.key == "ODANO"; }));
        QVERIFY(std::any_of(rows.begin(), rows.end(), [](const FieldMapRow& r) { return r.key == "ERef"; }));
        QVERIFY(s.prompter.messages.isEmpty());

        w->findChild<QAbstractButton*>(QStringLiteral("saveButton"))->click();
        QCOMPARE(s.prompter.questions, QStringList{QStringLiteral("Ayarları Kaydetmek İstiyor musunuz ?")});
        QVERIFY(QFile::exists(s.values.kimlikAktarFile));
        QVERIFY(!QFile::exists(s.values.postInfoFile));
        QCOMPARE(s.settings.ReadSetting(kMainSettings, QStringLiteral("Aktarim"),
                                        QStringLiteral("Aktarilacak 2.Form Class"), QStringLiteral("<none>")),
                 QString());
    }

    // Form one's file entries come first, in file order, including ESKI, which matches no edit.
    // The edits missing from the file follow. With SOYADI and ADI among the edits, the count is
    // the number of edits plus one.
    void formOneKeepsItsFileOrderAndGainsNewEdits() {
        Setup s;
        s.webMode("0");
        s.home.write(QStringLiteral("PostInfo2.cfg"), "SOYADI=Edit 1;2\r\nESKI=Edit 9\r\nADI=Edit 1;1\r\n");
        s.settings.WriteSetting(kMainSettings, QStringLiteral("Aktarim"),
                                QStringLiteral("Aktarilacak Form Class"), QStringLiteral("TFMisafir"));
        auto w = s.open();
        w->findChild<QAbstractButton*>(QStringLiteral("RGFormNo1"))->click();
        QCOMPARE(Setup::label(*w, "AnaPencereTipi"), QStringLiteral("TFMisafir"));
        const QList<FieldMapRow> rows = w->rows();
        QCOMPARE(rows.mid(0, 3),
                 (QList<FieldMapRow>{{"SOYADI", "Edit 1;2"}, {"ESKI", "Edit 9"}, {"ADI", "Edit 1;1"}}));
        QCOMPARE(rows.size(), EditCreationOrder().size() + 1);
    }

    // While following, the window under the point is highlighted: the edit at onEdit, and the form
    // itself at 950,710, which is inside the target but outside the edit. The drop clears the
    // highlight.
    void dropStoresClassAndPathAndMovesToTheNextRow() {
        Setup s;
        s.webMode("0");
        auto w = s.open();
        QTableWidget* vle = Setup::list(*w);
        vle->setCurrentCell(1, 0);
        QCOMPARE(Setup::label(*w, "LMesaj"),
                 vle->item(1, 0)->text() + " Eşleştirmek için hedefi sürükleyip bırakınız");
        w->startTargetDrag();
        w->followTargetDrag(s.onEdit);
        QCOMPARE(s.windows.highlighted(), std::vector<WindowHandle>{s.edit});
        w->followTargetDrag(QPoint(950, 710));
        QCOMPARE(s.windows.highlighted(), std::vector<WindowHandle>{s.target});
        w->followTargetDrag(s.onEdit);
        w->dropTarget(s.onEdit);
        QVERIFY(s.windows.highlighted().empty());
        // In 2;1;4, the numbers match Setup's tree as 1-based child positions. The group box is
        // the target's second child, the inner panel is the group's first, and the edit is the
        // inner panel's fourth.
        QCOMPARE(vle->item(1, 1)->text(), QStringLiteral("TEdit 2;1;4"));
        // A successful drop moves the current row on by one, from 1 to 2.
        QCOMPARE(vle->currentRow(), 2);
        QCOMPARE(Setup::label(*w, "AnaPencereAdi"), QStringLiteral("Misafir"));
        QCOMPARE(Setup::label(*w, "KoordinatLabel"), QStringLiteral("2;1;4"));

        // Onto the window itself: nothing changes.
        Setup::drag(*w, w->mapToGlobal(QPoint(20, 20)));
        QCOMPARE(vle->currentRow(), 2);
        QCOMPARE(vle->item(2, 1)->text(), QString());

        // Another program's window is refused until "Temizle" forgets the class.
        const WindowHandle other = s.windows.add(kNoWindow, u"TBaska", u"Başka");
        s.windows.placeAt(other, {600, 600}, 100, 50);
        // The refusal comes out of the drop as an EException and leaves row 2 empty.
        QVERIFY_THROWS_EXCEPTION(EException, Setup::drag(*w, QPoint(610, 610)));
        QCOMPARE(vle->item(2, 1)->text(), QString());
        // Button1 asks first. Answering no keeps the mapping; answering yes clears it and returns
        // to row 0.
        s.prompter.answer = false;
        w->findChild<QAbstractButton*>(QStringLiteral("Button1"))->click();
        QCOMPARE(vle->item(1, 1)->text(), QStringLiteral("TEdit 2;1;4"));
        s.prompter.answer = true;
        w->findChild<QAbstractButton*>(QStringLiteral("Button1"))->click();
        QCOMPARE(vle->item(1, 1)->text(), QString());
        QCOMPARE(vle->currentRow(), 0);
        Setup::drag(*w, QPoint(610, 610));
        // A top-level window dropped on itself: its place among the top-level windows.
        QCOMPARE(vle->item(0, 1)->text(), QStringLiteral("TBaska 2"));
        QCOMPARE(Setup::label(*w, "AnaPencereTipi"), QStringLiteral("TBaska"));
    }

    // The hint appears once on opening, and the callback reports web transfer on. Clicking the
    // check box turns it off and writes "0" immediately, without a save.
    void webModeWritesAtOnceAndShowsItsHint() {
        Setup s;
        auto w = s.open(); // the key is missing: read as "1", so the hint shows and "1" is written
        QCOMPARE(s.prompter.messages.size(), 1);
        QVERIFY(s.prompter.messages.first().startsWith(QStringLiteral(
            "Web Sayfasına Aktarım Yapmak İçin Sadece Adı Alanını Adres Bara Tanıtmanız Yeterlidir.\r")));
        QVERIFY(s.values.webTransfer);
        w->findChild<QCheckBox*>(QStringLiteral("cbWebeAktar"))->click();
        QVERIFY(!s.values.webTransfer);
        QCOMPARE(s.settings.ReadSetting(kMainSettings, QStringLiteral("Aktarim"),
                                        QStringLiteral("Web Sayfasina Aktarim Yapilacak"), QString()),
                 QStringLiteral("0"));
    }
};

QTEST_MAIN(TargetFormWindowTest)
#include "target_form_window_test.moc"
