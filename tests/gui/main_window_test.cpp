/*
 * Exercises MainWindow as a whole through its named children: ribbon actions and tool buttons,
 * labelled edits and their tabs, debug pages, the close question, reading a picture given at
 * start, the database status label and the support dialog. Each test gets a fresh TempHome from
 * init, whose Vizor.Ini turns the global hotkey off, and cleanup drops it. Modal boxes raised by
 * the window are answered from timers, either by answerNextMessageBox for one box or by polling
 * helpers that stay armed while their object lives. This is needed because the triggering calls
 * block in the dialog's event loop.
 */
#include "app/platform_factory.h"
#include "core/field_table.h"
#include "support/temp_home.h"
#include "ui/main_window.h"
#include "ui/ribbon_commands.h"

#include <QAction>
#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Answers the next modal message box with the given button once it shows.
void answerNextMessageBox(QMessageBox::StandardButton answer) {
    // Starts looking after 50 ms, then tries up to 100 times, 20 ms apart, for about two seconds;
    // qWait keeps events flowing between tries so the box can appear. If none shows, it gives up
    // silently.
    QTimer::singleShot(50, [answer] {
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // Only the first box found is answered; a later box needs another call.
                box->button(answer)->click();
                return;
            }
            QTest::qWait(20);
        }
    });
}

// The document-type question of a page nobody can read: answered "Vazgeç" whenever it shows.
class DocumentTypeDeclined {
public:
    // Polls every 50 ms and rejects only modal dialogs named TFKimlikSec, counting each in asked
    // so that a test can prove whether the question was raised.
    DocumentTypeDeclined() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog && dialog->objectName() == QLatin1String("TFKimlikSec")) {
                ++asked;
                dialog->reject();
            }
        });
        timer_.start(50);
    }
    int asked = 0;

private:
    QTimer timer_;
};

StartOptions noPicture() {
    return StartOptions{};
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A fresh home per test keeps files and settings from leaking from one test into the next.
    void init() {
        home_ = std::make_unique<TempHome>();
        // Another test may hold the default hotkey on this display.
        home_->write(QStringLiteral("Vizor.Ini"),
                     "[Common]\nGlobal Key (Ins:0 CtrALtT:1 CtrW:2 CtrlS:3)=-1\n");
    }
    void cleanup() { home_.reset(); }

    void everyRibbonCommandWithItsCaptionShortcutAndState() {
        MainWindow window(noPicture(), home_->path(), CreatePlatformParts());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Vizor V2.1.2"));
        QCOMPARE(window.objectName(), QStringLiteral("TFZidizaZodo3"));
        // The ribbon table is the reference: there must be exactly 29 commands, and each must
        // exist both as a QAction and as a QToolButton under its name, with the table's caption,
        // shortcut and checkability.
        QCOMPARE(RibbonCommands().size(), std::size_t(29));
        for (const RibbonCommand& c : RibbonCommands()) {
            auto* action = window.findChild<QAction*>(c.name);
            QVERIFY2(action, qPrintable(c.name));
            QCOMPARE(action->text(), c.caption);
            QCOMPARE(action->shortcut(), c.shortcut);
            QCOMPARE(action->isCheckable(), c.checkable);
            QVERIFY2(window.findChild<QToolButton*>(c.name), qPrintable(c.name));
        }
        // Beyond the table, a few shortcuts and default check states are pinned to values fixed
        // here, so a changed table entry cannot pass unnoticed.
        QCOMPARE(window.command(QStringLiteral("SBTara"))->shortcut(), QKeySequence(Qt::Key_F2));
        QCOMPARE(window.command(QStringLiteral("SBKaydet"))->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+F2")));
        QCOMPARE(window.command(QStringLiteral("LBKapat"))->shortcut(), QKeySequence(Qt::Key_F11));
        QVERIFY(!window.command(QStringLiteral("BBDosyadanSec"))->isChecked());
        QVERIFY(!window.command(QStringLiteral("bbSadeceKaydet"))->isChecked());
        QVERIFY(window.command(QStringLiteral("bbototani"))->isChecked());
        QVERIFY(window.command(QStringLiteral("cbHizli"))->isChecked());
        QVERIFY(!window.command(QStringLiteral("bbTanit"))->isChecked());
        QVERIFY(window.command(QStringLiteral("SBTara"))->isEnabled());
    }

    void everyLabelledEditWithItsCaptionAndVisibility() {
        MainWindow window(noPicture(), home_->path(), CreatePlatformParts());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* pages = window.findChild<QTabWidget*>(QStringLiteral("PC_Tarananlar"));
        QVERIFY(pages);
        QCOMPARE(pages->tabText(0), QStringLiteral("Ön Yüz"));
        QCOMPARE(pages->tabText(1), QStringLiteral("Arka Yüz"));
        QVERIFY(!pages->isTabVisible(2));
        QVERIFY(!pages->isTabVisible(3));
        for (const FieldInfo& info : LabelledEdits()) {
            auto* edit = window.findChild<QLineEdit*>(info.name);
            QVERIFY2(edit, qPrintable(info.name));
            QCOMPARE(edit->isReadOnly(), info.readOnly);
            // Front maps to tab 0, Back to tab 1 and any other page to 2; tab 2 is hidden without
            // the debug setting, so for those edits tab 0 is selected and visibility is not
            // compared.
            const int page = info.page == FieldPage::Front ? 0 : info.page == FieldPage::Back ? 1 : 2;
            // isVisible is false for every widget on a tab that is not current, so each edit's tab
            // is brought to the front before its visibility is compared.
            pages->setCurrentIndex(page == 2 ? 0 : page);
            if (page != 2) {
                QCOMPARE(edit->isVisible(), info.visible);
            }
            // An edit with a caption has a label named LBL_ plus the edit's name, whose buddy is
            // that edit.
            if (!info.caption.isEmpty()) {
                auto* label = window.findChild<QLabel*>(QStringLiteral("LBL_") + info.name);
                QVERIFY2(label, qPrintable(info.name));
                QCOMPARE(label->text(), info.caption);
                QCOMPARE(label->buddy(), edit);
            }
        }
        // The edits are views of the reading form, both ways.
        window.form().setText(QStringLiteral("EDIT_ADI"), QStringLiteral("AYŞE"));
        QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("EDIT_ADI"))->text(), QStringLiteral("AYŞE"));
        // keyClicks types into the edit, and the form must reflect the text without any further
        // call.
        QTest::keyClicks(window.findChild<QLineEdit*>(QStringLiteral("EDIT_SOYADI")),
                         QStringLiteral("YILDIZ"));
        QCOMPARE(window.form().text(QStringLiteral("EDIT_SOYADI")), QStringLiteral("YILDIZ"));
        // EDIT_NULL is never set by this test, yet the form reports "Silmeyin!" for it.
        QCOMPARE(window.form().text(QStringLiteral("EDIT_NULL")), QStringLiteral("Silmeyin!"));
    }

    void debugPagesFollowTheirSettings() {
        // With these settings tabs 2 and 3 show and the window takes 1000 by 700; the Global Key
        // line stays -1 as in init.
        home_->write(QStringLiteral("Vizor.Ini"),
                     "[Gorunum]\nDebug Aktif=1\nOrjinal Resim Aktif=1\nWidth=1000\nHeight=700\n"
                     "[Common]\nGlobal Key (Ins:0 CtrALtT:1 CtrW:2 CtrlS:3)=-1\n");
        MainWindow window(noPicture(), home_->path(), CreatePlatformParts());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* pages = window.findChild<QTabWidget*>(QStringLiteral("PC_Tarananlar"));
        QVERIFY(pages->isTabVisible(2));
        QVERIFY(pages->isTabVisible(3));
        QCOMPARE(window.size(), QSize(1000, 700));
        // The debug widgets are only looked up by name; their content is not checked.
        QVERIFY(window.findChild<QWidget*>(QStringLiteral("Memo1")));
        QVERIFY(window.findChild<QWidget*>(QStringLiteral("MPtext")));
        QVERIFY(window.findChild<QWidget*>(QStringLiteral("VLE")));
        QVERIFY(window.findChild<QWidget*>(QStringLiteral("IMAGE_TEMP")));
        QVERIFY(window.findChild<QWidget*>(QStringLiteral("IMAGE_ORJINAL")));
    }

    void answeringNoOrCancelToTheCloseQuestionKeepsTheWindow() {
        MainWindow window(noPicture(), home_->path(), CreatePlatformParts());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // No and Cancel each leave the window on screen; each trigger gets its own answer because
        // answerNextMessageBox handles a single box.
        for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Cancel}) {
            answerNextMessageBox(answer);
            window.command(QStringLiteral("LBKapat"))->trigger();
            QVERIFY(window.isVisible());
        }
        // Yes lets the close go through, and the window is hidden.
        answerNextMessageBox(QMessageBox::Yes);
        window.command(QStringLiteral("LBKapat"))->trigger();
        QVERIFY(!window.isVisible());
    }

    void aGivenPictureIsReadAndCompleted() {
        const QString picture = home_->file(QStringLiteral("kimlik.png"));
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QVERIFY(image.save(picture));
        StartOptions options;
        options.picture = picture;
        options.hasPicture = true;
        MainWindow window(options, home_->path(), CreatePlatformParts());
        // The spy and both answering helpers are set up before show(), so nothing raised once the
        // window appears is missed.
        QSignalSpy finished(&window, &MainWindow::scanCommandFinished);
        DocumentTypeDeclined declined;
        QString told;
        QTimer teller;
        // Accepts every message box while running and keeps the text of the last one, so the test
        // can check what the reading reported.
        connect(&teller, &QTimer::timeout, [&told] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                told = box->text();
                box->accept();
            }
        });
        teller.start(50);
        window.show();
        // Waits up to 5 s for the reading to finish; the finished signal carries the picture's
        // path.
        QVERIFY(finished.wait(5000));
        teller.stop();
        QCOMPARE(finished.first().first().toString(), picture);
        // Both the Work and Front slots end up holding the 60 by 40 picture.
        QCOMPARE(window.imageSlots().image(ImageSlot::Work).size(), QSize(60, 40));
        QCOMPARE(window.imageSlots().image(ImageSlot::Front).size(), QSize(60, 40));
        // A plain green page has no word on it: the reading ends with a message before anything is
        // asked or saved.
        QVERIFY2(told.contains(QStringLiteral("hiç yazı bulamadı")), qPrintable(told));
        // A count of 0 shows the TFKimlikSec question never came up, and an empty EDIT_KIMLIKID
        // shows that no record was saved.
        QCOMPARE(declined.asked, 0);
        QVERIFY(window.form().text(QStringLiteral("EDIT_KIMLIKID")).isEmpty());

        // A picture that is not an image ends the command with a message; nothing else changes.
        const QString broken = home_->file(QStringLiteral("bozuk.jpg"));
        home_->write(QStringLiteral("bozuk.jpg"), "not a picture");
        answerNextMessageBox(QMessageBox::Ok);
        // No wait follows: the checks come right after, so the command runs to its end, message
        // included, inside requestScan.
        window.requestScan(broken);
        // The Front slot still holds the earlier 60 by 40 picture.
        QCOMPARE(window.imageSlots().image(ImageSlot::Front).size(), QSize(60, 40));
        // A missing file ends the command with a message naming it.
        answerNextMessageBox(QMessageBox::Ok);
        QString missingError;
        // The callback receives the error text, which must name the missing file.
        window.requestScan(home_->file(QStringLiteral("yok.jpg")),
                           [&missingError](const QString& error) { missingError = error; });
        QVERIFY(missingError.contains(QStringLiteral("yok.jpg")));
        // Every command finishes once, failures included: the start picture, the broken file and
        // the missing one make 3.
        QCOMPARE(finished.size(), 3);
    }

    void aDatabaseThatCannotBeOpenedStaysInSightInTheStatusBar() {
        // The connection string points into a directory that does not exist, so the database
        // cannot be opened.
        home_->write(QStringLiteral("Vizor.Ini"),
                     "[Common]\nGlobal Key (Ins:0 CtrALtT:1 CtrW:2 CtrlS:3)=-1\n"
                     "[Kimlik Veritabani]\nConnection String=Provider=SQLite;Data "
                     "Source=/nonexistent-vizor-db/x.sqlite\n");
        QTimer answerer;
        connect(&answerer, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                box->accept();
            }
        });
        // The answerer starts before the window is built, so any box raised while constructing or
        // showing it is accepted.
        answerer.start(50);
        MainWindow window(noPicture(), home_->path(), CreatePlatformParts());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* state = window.findChild<QLabel*>(QStringLiteral("LBLVeritabaniDurumu"));
        QVERIFY(state);
        // QTRY_VERIFY polls, because the label may become visible only after the window has been
        // shown.
        QTRY_VERIFY(state->isVisible());
        QVERIFY(state->text().contains(QStringLiteral("saklanamıyor")));
    }

    void supportContactsWindowClosesWithEscape() {
        MainWindow window(noPicture(), home_->path(), CreatePlatformParts());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bool found = false;
        // trigger() blocks while the dialog is modal; this single shot fires inside its loop,
        // records whether it is TFDestek with the expected title, and closes it with Escape, which
        // returns control to the test.
        QTimer::singleShot(100, [&found] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog && dialog->objectName() == QLatin1String("TFDestek")) {
                found = dialog->windowTitle() == QLatin1String("Tanitim ve Destek");
                QTest::keyClick(dialog, Qt::Key_Escape);
            }
        });
        window.command(QStringLiteral("bbDestek"))->trigger();
        // found stays false if the dialog never showed, had another name or title, or the timer
        // did not run.
        QVERIFY(found);
    }

private:
    // Owned per test: created in init and destroyed in cleanup.
    std::unique_ptr<TempHome> home_;
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
