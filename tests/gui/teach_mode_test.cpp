#include "app/platform_factory.h"
#include "config/ini_file.h"
#include "documents.h"
#include "modal_helpers.h"
#include "support/recording_window_system.h"
#include "support/temp_home.h"
#include "transfer/deferred_window_system.h"
#include "ui/document_type_dialog.h"
#include "ui/image_view.h"
#include "ui/main_window.h"
#include "ui/teach_mode.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// Teach mode driven with the real pointer: rectangles are drawn on the front view and carried onto
// edits with xdotool, so the grab, the search for the window under the pointer and the drop all run as
// an operator's mouse would make them.

namespace {

const QString kDocument = QStringLiteral("SÜRÜCÜ BELGESİ");
const QString kTaughtName = QStringLiteral("SÜRÜCÜ BELGESİ-Ön Yüz");
// On the 300 dpi samples, in pixels: the header that names the kind, and a blank stretch below the fields.
const QRect kHeader(330, 68, 440, 60);
const QRect kBlank(600, 560, 120, 50);

QString sample(const char* name) {
    return QStringLiteral(VIZOR_SOURCE_DIR "/tests/fixtures/images/") + QString::fromLatin1(name);
}

// The values a fixture image was drawn with, from the .txt beside it.
QHash<QString, QString> sampleValues(const char* name) {
    QString path = sample(name);
    path.replace(QStringLiteral(".png"), QStringLiteral(".txt"));
    QFile file(path);
    QHash<QString, QString> values;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return values;
    }
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("value "))) {
            continue;
        }
        const QString rest = line.mid(6).section(QStringLiteral(" @"), 0, 0);
        values.insert(rest.section(QLatin1Char('='), 0, 0), rest.section(QLatin1Char('='), 1));
    }
    return values;
}

// A fixture area in grid units (150 per inch) as pixels of a 300 dpi image.
QRect pixelsOf(const QRect& grid) {
    return QRect(grid.topLeft() * 2, grid.size() * 2);
}

bool xdotool(const QStringList& arguments) {
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

bool moveMouse(const QPoint& screen) {
    return xdotool({QStringLiteral("mousemove"), QString::number(screen.x()), QString::number(screen.y())});
}

// Presses the left button at from, moves in a few steps and releases at to.
bool dragWithMouse(const QPoint& from, const QPoint& to) {
    if (!moveMouse(from) || !xdotool({QStringLiteral("mousedown"), QStringLiteral("1")})) {
        return false;
    }
    QTest::qWait(60);
    constexpr int kSteps = 5;
    for (int i = 1; i <= kSteps; ++i) {
        if (!moveMouse(from + (to - from) * i / kSteps)) {
            return false;
        }
        QTest::qWait(40);
    }
    const bool released = xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    QTest::qWait(60);
    return released;
}

class TeachingWindow {
public:
    explicit TeachingWindow(const TempHome& home)
        : window(StartOptions{}, home.path(), CreatePlatformParts()) {
        window.resize(1280, 960);
        window.move(0, 0);
        window.show();
    }

    ImageView* front() { return window.findChild<ImageView*>(QStringLiteral("IMAGE_ON")); }
    QLineEdit* edit(const QString& name) { return window.findChild<QLineEdit*>(name); }

    QPoint onScreen(const QPoint& imagePixel) {
        return front()->mapToGlobal(front()->imageToWidget(QPointF(imagePixel)).toPoint());
    }
    QPoint centreOf(QWidget* widget) { return widget->mapToGlobal(widget->rect().center()); }

    // Draws the rectangle on the front view with the mouse.
    bool select(const QRect& area) {
        return dragWithMouse(onScreen(area.topLeft()), onScreen(area.bottomRight() + QPoint(1, 1)));
    }
    // Carries the front view's selection onto a widget and drops it there.
    bool carryTo(QWidget* target) {
        const QRect selection = window.imageSlots().selection(ImageSlot::Front);
        return !selection.isEmpty() && dragWithMouse(onScreen(selection.center()), centreOf(target));
    }

    MainWindow window;
};

} // namespace

class TeachModeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Below the main window lies an edit of another program: the drop sets its text, and nothing is
    // stored for it even while teaching.
    void dropOntoAnotherProgramsEditSetsItsTextOnly() {
        TempHome home;
        const QHash<QString, QString> values = sampleValues("site_document_1.png");
        TeachingWindow teaching(home);
        MainWindow& window = teaching.window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto fake = std::make_unique<RecordingWindowSystem>();
        RecordingWindowSystem& other = *fake;
        const WindowHandle form = other.add(kNoWindow, u"TYabanci", u"Yabancı Form");
        const WindowHandle edit = other.add(form, u"Edit");
        other.placeAt(form, {400, 965}, 500, 55);
        other.placeAt(edit, {420, 975}, 300, 30);
        window.windowSystem().replace(std::move(fake));
        window.imageSlots().setImage(ImageSlot::Front, QImage(sample("site_document_1.png")));
        whenModalShows<DocumentTypeDialog>([](DocumentTypeDialog* dialog) {
            dialog->findChild<QComboBox*>(QStringLiteral("cbKimlik"))->setEditText(kDocument);
            dialog->findChild<QPushButton*>(QStringLiteral("SBOk"))->click();
        });
        window.command(QStringLiteral("bbTanit"))->trigger();

        QVERIFY(teaching.select(pixelsOf(SiteDocumentArea(QStringLiteral("SOYADI")))));
        const QRect selection = window.imageSlots().selection(ImageSlot::Front);
        QVERIFY(dragWithMouse(teaching.onScreen(selection.center()), QPoint(500, 990)));
        QTRY_COMPARE(QString::fromStdU16String(other.Text(edit)), values.value(QStringLiteral("SOYADI")));
        QVERIFY(other.highlighted().empty()); // the outline drawn on the way is gone
        QVERIFY(!QFile::exists(home.file(QStringLiteral("Config/KimlikTanim.cfg"))));
        QVERIFY(!window.teachMode().SelectionCoordinates().isEmpty());
    }

    void taughtRectanglesAndReferenceReadTheNextDocumentWithoutAQuestion() {
        TempHome home;
        const QHash<QString, QString> first = sampleValues("site_document_1.png");
        const QHash<QString, QString> second = sampleValues("site_document_2.png");
        QVERIFY(!first.value(QStringLiteral("SOYADI")).isEmpty());
        {
            TeachingWindow teaching(home);
            MainWindow& window = teaching.window;
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.imageSlots().setImage(ImageSlot::Front, QImage(sample("site_document_1.png")));

            // Switching teach mode on asks for the document's name; a new name may be typed.
            whenModalShows<DocumentTypeDialog>([](DocumentTypeDialog* dialog) {
                auto* names = dialog->findChild<QComboBox*>(QStringLiteral("cbKimlik"));
                QVERIFY(names->isEditable());
                names->setEditText(kDocument);
                dialog->findChild<QPushButton*>(QStringLiteral("SBOk"))->click();
            });
            window.command(QStringLiteral("bbTanit"))->trigger();
            QCOMPARE(window.readingPipeline().documentName(), kTaughtName);
            QVERIFY(teaching.edit(QStringLiteral("ERef"))->isVisible());

            const struct {
                const char* field;
                const char* edit;
            } rectangles[] = {{"SOYADI", "EDIT_SOYADI"}, {"ADI", "EDIT_ADI"}};
            for (const auto& taught : rectangles) {
                const QString edit = QString::fromLatin1(taught.edit);
                QVERIFY(teaching.select(pixelsOf(SiteDocumentArea(QString::fromLatin1(taught.field)))));
                QVERIFY(!window.teachMode().SelectionCoordinates().isEmpty());
                QVERIFY(teaching.carryTo(teaching.edit(edit)));
                QTRY_COMPARE(window.form().text(edit), first.value(QString::fromLatin1(taught.field)));
                // A stored rectangle is gone with both selections; the frame is gone too.
                QVERIFY(window.teachMode().SelectionCoordinates().isEmpty());
                QVERIFY(window.imageSlots().selection(ImageSlot::Front).isEmpty());
                QVERIFY(!window.findChild<QWidget*>(QStringLiteral("DropFrame"))->isVisible());
            }

            // The header carried onto the reference edit becomes the definition's reference text.
            bool asked = false;
            whenModalShows<QMessageBox>([&asked](QMessageBox* box) {
                asked = box->text().contains(QStringLiteral(" Kimligi Ref Alani "));
                box->button(QMessageBox::Yes)->click();
            });
            QVERIFY(teaching.select(kHeader));
            QVERIFY(teaching.carryTo(teaching.edit(QStringLiteral("ERef"))));
            QTRY_COMPARE(window.form().text(QStringLiteral("ERef")), kDocument);
            QTRY_VERIFY(asked);

            // A blank area gives no text: the operator is told, the edit keeps its text, nothing is stored.
            QString error;
            whenModalShows<QMessageBox>([&error](QMessageBox* box) {
                error = box->text();
                box->button(QMessageBox::Ok)->click();
            });
            QVERIFY(teaching.select(kBlank));
            QVERIFY(teaching.carryTo(teaching.edit(QStringLiteral("EDIT_ANAADI"))));
            QTRY_COMPARE(error, QStringLiteral("Kelime Algılanamadı"));
            QCOMPARE(window.form().text(QStringLiteral("EDIT_ANAADI")), QString());
            // A drop beside every edit changes nothing and leaves no selection behind.
            QVERIFY(teaching.select(pixelsOf(SiteDocumentArea(QStringLiteral("BELGENO")))));
            QVERIFY(teaching.carryTo(teaching.front()));
            QVERIFY(window.imageSlots().selection(ImageSlot::Front).isEmpty());

            window.command(QStringLiteral("bbTanit"))->trigger();
            QVERIFY(window.readingPipeline().documentName().isEmpty());
            QVERIFY(!teaching.edit(QStringLiteral("ERef"))->isVisible());
        }

        QString problem;
        const auto definitions = IniFile::load(home.file(QStringLiteral("Config/KimlikTanim.cfg")), &problem);
        QVERIFY2(definitions, qPrintable(problem));
        QStringList keys;
        for (const auto& [key, value] : definitions->entries(kTaughtName)) {
            keys << key;
        }
        QCOMPARE(keys, (QStringList{QStringLiteral("EDIT_SOYADI"), QStringLiteral("EDIT_ADI"),
                                    QStringLiteral("ERef")}));
        const auto settings = IniFile::load(home.file(QStringLiteral("Vizor.Ini")), &problem);
        QCOMPARE(settings->value(QStringLiteral("Kimlik Ref Alanlari"), kTaughtName).value_or(QString()),
                 kDocument);

        // The next document of the kind is recognised by its reference and read with the rectangles.
        TeachingWindow reading(home);
        MainWindow& window = reading.window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int questions = 0;
        QTimer watcher;
        connect(&watcher, &QTimer::timeout, [&questions] {
            if (auto* dialog = qobject_cast<DocumentTypeDialog*>(QApplication::activeModalWidget())) {
                ++questions;
                dialog->reject();
            }
        });
        watcher.start(50);
        QSignalSpy finished(&window, &MainWindow::scanCommandFinished);
        window.requestScan(sample("site_document_2.png"));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        QCOMPARE(questions, 0);
        QCOMPARE(window.form().text(QStringLiteral("EDIT_SOYADI")), second.value(QStringLiteral("SOYADI")));
        QCOMPARE(window.form().text(QStringLiteral("EDIT_ADI")), second.value(QStringLiteral("ADI")));
        QCOMPARE(window.form().text(QStringLiteral("EDIT_BELGETIPI")), QStringLiteral("TANIMSIZ"));
        QVERIFY(window.form().text(QStringLiteral("EDIT_KIMLIKID")).toLongLong() > 0);
    }

    void aRectangleWithoutADocumentNameIsReadButNotStored() {
        TempHome home;
        TeachingWindow teaching(home);
        MainWindow& window = teaching.window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.imageSlots().setImage(ImageSlot::Front, QImage(sample("site_document_1.png")));
        whenModalShows<DocumentTypeDialog>([](DocumentTypeDialog* dialog) { dialog->reject(); });
        window.command(QStringLiteral("bbTanit"))->trigger();
        QVERIFY(window.readingPipeline().documentName().isEmpty());

        QString error;
        whenModalShows<QMessageBox>([&error](QMessageBox* box) {
            error = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        QVERIFY(teaching.select(pixelsOf(SiteDocumentArea(QStringLiteral("ADI")))));
        QVERIFY(teaching.carryTo(teaching.edit(QStringLiteral("EDIT_ADI"))));
        QTRY_COMPARE(error, QStringLiteral("Kimlik Adı Belirlenmemiş !"));
        // The text still arrives; only a nameless definition is refused.
        QCOMPARE(window.form().text(QStringLiteral("EDIT_ADI")),
                 sampleValues("site_document_1.png").value("ADI"));
        QVERIFY(!QFile::exists(home.file(QStringLiteral("Config/KimlikTanim.cfg"))) ||
                !home.read(QStringLiteral("Config/KimlikTanim.cfg")).contains("EDIT_ADI"));
    }
};

QTEST_MAIN(TeachModeTest)
#include "teach_mode_test.moc"
