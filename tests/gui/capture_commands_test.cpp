/*
 * Drives the main window through its ribbon commands, using a temporary home folder and the SANE
 * test devices. Each test opens a fresh MainWindow with OpenMainWindow, sets commands and form
 * fields by their object names and triggers a command. It then reads the results back from
 * ImageSlots, the form, the desk state and the files on disk. Modal windows that a command opens,
 * such as the password prompt, the file chooser, message boxes and the settings window, are
 * answered by whenModalShows handlers registered before the triggering call. init and cleanup give
 * each test its own TempHome, so one test's files stay out of the next.
 */
#include "capture/sane_test_devices.h"
#include "modal_helpers.h"
#include "support/temp_home.h"
#include "ui/image_view.h"
#include "ui/main_window.h"
#include "ui/password_dialog.h"
#include "ui/ribbon.h"
#include "ui/ribbon_commands.h"
#include "ui/settings_dialog.h"
#include "window_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

namespace {

// Reads the first QLabel under the status bar, where the window shows the scanner and resolution,
// as the settings test below checks.
QString statusText(MainWindow& window) {
    return window.statusBar()->findChild<QLabel*>()->text();
}

// Must be called before the action that opens the prompt; it types text into EditSifre and presses
// Devam rather than Enter.
void answerPassword(const QString& text) {
    whenModalShows<PasswordDialog>([text](PasswordDialog* prompt) {
        QTest::keyClicks(prompt->findChild<QLineEdit*>(QStringLiteral("EditSifre")), text);
        prompt->findChild<QPushButton*>(QStringLiteral("BtnDevam"))->click();
    });
}

// 120 × 160 in one colour, so a quarter turn shows as 160 × 120 and a crop can be checked by size
// alone.
QImage portrait() {
    QImage image(120, 160, QImage::Format_RGB32);
    image.fill(qRgb(30, 90, 160));
    return image;
}

} // namespace

// The scan command's intake and save-only step, the side-view commands and the settings window
// with its password, driven through the main window.
class CaptureCommandsTest : public QObject {
    Q_OBJECT
private:
    // extraSettings are settings lines the window starts with; callers begin with bare keys and
    // open further sections themselves, as with [Scanner].
    std::unique_ptr<MainWindow> openWindow(const QByteArray& extraSettings = {}) {
        return OpenMainWindow(*home_, extraSettings);
    }
    QString writePicture(const QString& name, const QImage& image = portrait()) {
        return WritePicture(*home_, name, image);
    }
    // PC_Tarananlar holds the side pages: index 0 is the front and any other index is the back, as
    // the rotate test checks.
    static QTabWidget* sidePages(MainWindow& window) {
        return window.findChild<QTabWidget*>(QStringLiteral("PC_Tarananlar"));
    }

    // Replaced in init and dropped in cleanup, so each test starts from an empty home folder.
    std::unique_ptr<TempHome> home_;

private Q_SLOTS:
    // The test backend is set to its colour pattern once for the whole class, before any window
    // opens.
    void initTestCase() { UseSaneTestDevices("Color pattern"); }
    void init() { home_ = std::make_unique<TempHome>(); }
    void cleanup() { home_.reset(); }

    void scanFromTheSaneTestDeviceSavesThePageAsTheFrontSide() {
        // The window starts with the test device as scanner at 150 dpi, so the size of the scanned
        // page can be predicted.
        auto window = openWindow("Default Scanner=" + kSaneTestDeviceName.toUtf8() +
                                 "\n[Scanner]\nDefault Resolution=150\n");
        // With save-only on, the page must land as the front side, the kind must read "Sadece
        // Kaydet !" and the name field must be emptied; ESKİ is set first so the clearing shows.
        window->command(QStringLiteral("bbSadeceKaydet"))->setChecked(true);
        window->form().setText(QStringLiteral("EDIT_ADI"), QStringLiteral("ESKİ"));
        window->command(QStringLiteral("SBTara"))->trigger();

        const ImageSlots& slots = window->imageSlots();
        QVERIFY(!slots.isEmpty(ImageSlot::Work));
        // 80 × 50 mm at 150 dpi, turned a quarter.
        QVERIFY(qAbs(slots.image(ImageSlot::Work).height() - 472) <= 2);
        QCOMPARE(slots.image(ImageSlot::Front), slots.image(ImageSlot::Work));
        // The working resolution follows Default Resolution from the settings.
        QCOMPARE(window->startup().deskState().workingResolution, 150.0);
        QCOMPARE(window->form().text(QStringLiteral("EDIT_BELGETIPI")), QStringLiteral("Sadece Kaydet !"));
        QCOMPARE(window->form().text(QStringLiteral("EDIT_ADI")), QString());
        const QString saved = window->form().text(QStringLiteral("EDIT_ONYUZ"));
        // The front file lies in the archive folder under a name starting "kimlik", and it has
        // content.
        QVERIFY(saved.startsWith(window->startup().values().archiveFolder + QStringLiteral("kimlik")));
        QVERIFY(QFileInfo(saved).size() > 0);
        QVERIFY(window->form().text(QStringLiteral("EDIT_ARKAYUZ")).isEmpty());
        // No busy cursor is left once the scan command returns.
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void saveOnlyOnTheBackPageKeepsTheFormAndFillsTheBackSide() {
        auto window = openWindow();
        window->command(QStringLiteral("bbSadeceKaydet"))->setChecked(true);
        // Page 1 makes the back the active side, so the picture should fill the back slot.
        sidePages(*window)->setCurrentIndex(1);
        window->form().setText(QStringLiteral("EDIT_ADI"), QStringLiteral("AYŞE"));
        window->imageSlots().setImage(ImageSlot::Front, portrait().scaled(10, 10));

        // The 120 × 160 picture written here is what must end up in the back slot.
        window->requestScan(writePicture(QStringLiteral("arka.png")));

        const ImageSlots& slots = window->imageSlots();
        QCOMPARE(slots.image(ImageSlot::Back).size(), QSize(120, 160));
        // A front side that is already there stays.
        QCOMPARE(slots.image(ImageSlot::Front).size(), QSize(10, 10));
        // On the back page, save-only keeps the name, unlike the front-page scan above, and only
        // EDIT_ARKAYUZ gets a path.
        QCOMPARE(window->form().text(QStringLiteral("EDIT_ADI")), QStringLiteral("AYŞE"));
        QCOMPARE(window->form().text(QStringLiteral("EDIT_BELGETIPI")), QStringLiteral("Sadece Kaydet !"));
        QVERIFY(QFileInfo::exists(window->form().text(QStringLiteral("EDIT_ARKAYUZ"))));
        QVERIFY(window->form().text(QStringLiteral("EDIT_ONYUZ")).isEmpty());
    }

    void pictureChooserCancelsSilentlyLoadsAndRemembersItsFolder() {
        auto window = openWindow();
        // With BBDosyadanSec checked, SBTara opens a file chooser in place of the scanner.
        window->command(QStringLiteral("BBDosyadanSec"))->setChecked(true);
        window->command(QStringLiteral("bbSadeceKaydet"))->setChecked(true);
        const QString picture = writePicture(QStringLiteral("resimler/misafir.png"));

        // A reject is the operator pressing Cancel: no message box is scripted, and both slots
        // must stay empty.
        whenModalShows<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
        window->command(QStringLiteral("SBTara"))->trigger();
        QVERIFY(window->imageSlots().isEmpty(ImageSlot::Work));
        QVERIFY(window->imageSlots().isEmpty(ImageSlot::Front));

        whenModalShows<QFileDialog>([picture](QFileDialog* dialog) {
            // OPD is the chooser's object name, which tells it apart from other file dialogs.
            QCOMPARE(dialog->objectName(), QStringLiteral("OPD"));
            dialog->selectFile(picture);
            // QFileDialog declares accept() protected, so the cast reaches QDialog's public slot;
            // the virtual call still runs QFileDialog's own accept, which takes the selected file.
            static_cast<QDialog*>(dialog)->accept();
        });
        window->command(QStringLiteral("SBTara"))->trigger();
        QCOMPARE(window->imageSlots().image(ImageSlot::Work).size(), QSize(120, 160));
        QCOMPARE(window->imageSlots().image(ImageSlot::Front).size(), QSize(120, 160));

        QString folder;
        // Only reads the folder the chooser opens in, then cancels; it must be the folder of the
        // last picture loaded.
        whenModalShows<QFileDialog>([&folder](QFileDialog* dialog) {
            folder = dialog->directory().absolutePath();
            dialog->reject();
        });
        window->command(QStringLiteral("SBTara"))->trigger();
        QCOMPARE(folder, QFileInfo(picture).absolutePath());
    }

    void definitionsTabAsksForThePasswordOnEverySwitch() {
        auto window = openWindow();
        auto* ribbon = window->findChild<Ribbon*>();
        // Tab 1 is the definitions tab; checking its title makes a change in tab order fail here
        // first.
        const int definitions = 1;
        QCOMPARE(ribbon->tabTitle(definitions), kTabTanimlamalar);

        struct Case {
            std::function<void()> answer;
            bool opens;
        };
        // In the fresh home an empty answer opens the tab, while a wrong answer or Vazgeç does
        // not.
        const Case cases[] = {
            {[] { answerPassword(QStringLiteral("x")); }, false},
            {[] { whenModalShows<PasswordDialog>([](PasswordDialog* prompt) { prompt->reject(); }); }, false},
            {[] { answerPassword(QString()); }, true},
        };
        for (const Case& c : cases) {
            // Each round starts from tab 0, so each round is a fresh switch that must ask again.
            ribbon->setCurrentTab(0);
            QCOMPARE(ribbon->currentTab(), 0);
            c.answer();
            QString error;
            // A refusal shows a message box, whose handler must be in place before the switch that
            // causes it.
            if (!c.opens) {
                whenModalShows<QMessageBox>([&error](QMessageBox* box) {
                    error = box->text();
                    box->button(QMessageBox::Ok)->click();
                });
            }
            ribbon->setCurrentTab(definitions);
            // QTRY_ because the tab settles only after the prompt and message close; a refused
            // switch falls back to tab 0.
            QTRY_COMPARE(ribbon->currentTab(), c.opens ? definitions : 0);
            if (!c.opens) {
                QTRY_COMPARE(error, QStringLiteral("Yetki Şifreniz Hatalı"));
            }
        }
        // Other tabs need no password.
        ribbon->setCurrentTab(2);
        // No handler is registered here, and the switch to tab 2 takes effect at once.
        QCOMPARE(ribbon->currentTab(), 2);
    }

    void leavingTheSettingsWindowStillReloadsTheRunTimeSettings() {
        // The window starts with scanner Eski at 300 dpi, so a change to 600 can only come from a
        // reload.
        auto window = openWindow("Default Scanner=Eski\n[Scanner]\nDefault Resolution=300\n");
        QVERIFY(window->command(QStringLiteral("SBAyar"))->isEnabled());
        // The file is changed behind the window's back while its in-memory values still say 300.
        Settings(home_->path())
            .WriteSetting(kMainSettings, QStringLiteral("Scanner"), QStringLiteral("Default Resolution"),
                          QStringLiteral("600"));
        whenModalShows<SettingsDialog>([](SettingsDialog* settings) {
            // Button1 closes the settings window with no edit made on its pages.
            settings->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        });
        window->command(QStringLiteral("SBAyar"))->trigger();
        QCOMPARE(window->startup().deskState().workingResolution, 600.0);
        // The status bar shows the reloaded resolution next to the unchanged scanner name.
        QCOMPARE(statusText(*window), QStringLiteral("Seçili Tarayıcı : Eski Çözünürlük : 600"));
    }

    void rotateAndCropWorkOnTheActiveSide() {
        auto window = openWindow("[Gorunum]\nDebug Aktif=1\nOrjinal Resim Aktif=1\n");
        ImageSlots& slots = window->imageSlots();
        slots.setImage(ImageSlot::Front, portrait());
        slots.setImage(ImageSlot::Back, portrait());

        // Any page up other than the front is the back, whichever side was open before it.
        struct Case {
            // before is the page open before the switch, page is the one switched to, and turned
            // is the slot SBRotate must change.
            int before;
            int page;
            ImageSlot turned;
        };
        const Case cases[] = {{0, 1, ImageSlot::Back}, {0, 2, ImageSlot::Back},  {0, 3, ImageSlot::Back},
                              {1, 2, ImageSlot::Back}, {2, 0, ImageSlot::Front}, {3, 0, ImageSlot::Front}};
        for (const Case& c : cases) {
            // Both sides are reset every round, since each round turns one of them.
            slots.setImage(ImageSlot::Front, portrait());
            slots.setImage(ImageSlot::Back, portrait());
            // Going to before first makes the switch to page a real change, even when the last
            // round ended on that page.
            sidePages(*window)->setCurrentIndex(c.before);
            sidePages(*window)->setCurrentIndex(c.page);
            QCOMPARE(sidePages(*window)->currentIndex(), c.page);
            QCOMPARE(window->form().activeSide(),
                     c.turned == ImageSlot::Back ? FormSide::Back : FormSide::Front);
            window->command(QStringLiteral("SBRotate"))->trigger();
            QCOMPARE(slots.image(c.turned).size(), QSize(160, 120));
            const ImageSlot other = c.turned == ImageSlot::Back ? ImageSlot::Front : ImageSlot::Back;
            QCOMPARE(slots.image(other).size(), QSize(120, 160));
        }
        // The last round turned the front to 160 × 120; this resets it so the crop checks start
        // from 120 × 160.
        slots.setImage(ImageSlot::Front, portrait());

        sidePages(*window)->setCurrentIndex(0);
        const QString file = writePicture(QStringLiteral("on.png"));
        window->form().setText(QStringLiteral("EDIT_ONYUZ"), file);
        const QByteArray before = home_->read(QStringLiteral("on.png"));
        // With no selection, cropping leaves the picture and its file unchanged, byte for byte.
        window->command(QStringLiteral("sbCrop"))->trigger();
        QCOMPARE(slots.image(ImageSlot::Front).size(), QSize(120, 160));
        QCOMPARE(home_->read(QStringLiteral("on.png")), before);

        // The 50 × 40 selection at (10, 20) lies inside the 120 × 160 picture; cropping must keep
        // just that part, clear the selection and rewrite the front file as PNG.
        slots.setSelection(ImageSlot::Front, QRect(10, 20, 50, 40));
        window->command(QStringLiteral("sbCrop"))->trigger();
        QCOMPARE(slots.image(ImageSlot::Front).size(), QSize(50, 40));
        QVERIFY(slots.selection(ImageSlot::Front).isEmpty());
        QImageReader reread(file);
        QCOMPARE(reread.format(), QByteArray("png"));
        QCOMPARE(reread.size(), QSize(50, 40));
    }

    void fitBringsZoomedSideViewsBack() {
        auto window = openWindow();
        window->imageSlots().setImage(ImageSlot::Front, portrait());
        auto* view = window->findChild<ImageView*>(QStringLiteral("IMAGE_ON"));
        // An angleDelta of (0, 240) is two wheel notches of 120 each, enough to leave the fitted
        // view.
        QWheelEvent wheel(QPointF(20, 20), view->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, 240),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
        QVERIFY(!view->isFitted());
        // SBZoom must bring the side view back to fitted.
        window->command(QStringLiteral("SBZoom"))->trigger();
        QVERIFY(view->isFitted());
    }
};

QTEST_MAIN(CaptureCommandsTest)
#include "capture_commands_test.moc"
