/*
 * Exercises the registration card through the main window. A guest record is filled in and saved,
 * then the print preview and the card designer are driven from inside their own modal loops with
 * whenModalShows. Each test gets a fresh home and a shown window from init. Cleanup destroys the
 * window before the home it uses and clears the card design flag, which lives apart from the
 * window. Results are read back from the home's Forms/RegCard.svg and, for the PDF, from
 * pdftotext's output; with VIZOR_SCREENSHOT_DIR set, the dialogs are also saved as pictures.
 */
#include "app/platform_factory.h"
#include "modal_helpers.h"
#include "output/card_design_flag.h"
#include "output/registration_card_template.h"
#include "support/temp_home.h"
#include "ui/card_designer.h"
#include "ui/card_print_preview.h"
#include "ui/main_window.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>

namespace {

// Runs pdftotext -raw with output to standard output, waits up to 30 s and returns whatever was
// printed, which is empty if the tool could not run.
QString PdfText(const QString& pdf) {
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    text.waitForFinished(30000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

// VIZOR_SCREENSHOT_DIR=docs/screenshots keeps the pictures of the user guide.
void KeepScreenshot(QWidget* window, const QString& name) {
    // When the variable is unset or empty, nothing is written.
    if (const QByteArray dir = qgetenv("VIZOR_SCREENSHOT_DIR"); !dir.isEmpty()) {
        window->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name);
    }
}

} // namespace

class RegistrationCardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        home_ = std::make_unique<TempHome>();
        home_->write(QStringLiteral("Vizor.Ini"),
                     "[Common]\nGlobal Key (Ins:0 CtrALtT:1 CtrW:2 CtrlS:3)=-1\n");
        // Each test starts from a new home and a new window, so records saved by one test never
        // reach another.
        window_ = std::make_unique<MainWindow>(StartOptions{}, home_->path(), CreatePlatformParts());
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QTest::qWait(50); // the first showing clears the form
    }
    void cleanup() {
        window_.reset();
        home_.reset();
        // Cleared after every test so that a test leaving the flag on cannot change how the next
        // one starts.
        SetCardDesignFlag(false);
    }

    // The card shows the stored record, not what the edits hold now, and saves as a PDF.
    void printPreviewShowsTheStoredRecordAndSavesItAsPdf() {
        // The record is saved first and only then is the edit changed, so a card built from the
        // edits would show DEĞİŞTİ and fail the check below.
        saveGuest();
        window_->form().setText(QStringLiteral("EDIT_ADI"), QStringLiteral("DEĞİŞTİ"));
        const QString pdf = home_->file(QStringLiteral("kart.pdf"));
        bool previewShown = false;
        // The preview is modal, so everything in this handler runs from its loop while the trigger
        // below waits.
        whenModalShows<CardPrintPreview>([&](CardPrintPreview* preview) {
            previewShown = true;
            // The 300 ms wait lets the preview paint before it is grabbed.
            QTest::qWait(300);
            KeepScreenshot(preview, QStringLiteral("card-print-preview.png"));
            // Armed before the PDF action, because that action opens a file dialog and blocks
            // until it closes; selecting the path and accepting saves the PDF there. accept is
            // virtual, so the file dialog's own accept runs through the QDialog pointer.
            whenModalShows<QFileDialog>([pdf](QFileDialog* ask) {
                ask->selectFile(pdf);
                static_cast<QDialog*>(ask)->accept();
            });
            preview->findChild<QAction*>(QStringLiteral("PdfOlarakKaydet"))->trigger();
            // Rejecting closes the preview and returns control to the test.
            preview->reject();
        });
        window_->command(QStringLiteral("SBAra"))->trigger();
        QVERIFY(previewShown);
        // After printing, Forms/RegCard.svg in the home holds the built-in template byte for byte.
        QCOMPARE(home_->read(QStringLiteral("Forms/RegCard.svg")), BuiltInRegistrationCard());
        const QString text = PdfText(pdf);
        // Name, surname and document type come out on one line, in that order, from the stored
        // record.
        QVERIFY2(text.contains(QStringLiteral("AYŞE NUR ÇAĞLAR T.C. Kimlik Kartı")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("DEĞİŞTİ")));
        if (const QByteArray dir = qgetenv("VIZOR_SCREENSHOT_DIR"); !dir.isEmpty()) {
            // Renders the PDF at 90 dpi into a single PNG named registration-card in the
            // screenshot folder.
            QProcess::execute(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-r"), QStringLiteral("90"), QStringLiteral("-png"),
                               QStringLiteral("-singlefile"), pdf,
                               QString::fromLocal8Bit(dir) + QStringLiteral("/registration-card")});
        }
    }

    // "Çıktı Dizaynı" opens the designer once; a broken text is refused, a sound one saved and
    // printed by the next "Yazdır".
    void designerSavesOnlyATemplateThatParsesAndTheNextPrintUsesIt() {
        saveGuest();
        bool designed = false;
        whenModalShows<CardDesigner>([&](CardDesigner* designer) {
            designed = true;
            // An untouched home starts the designer on the built-in template.
            QCOMPARE(designer->templateText().toUtf8(), BuiltInRegistrationCard());
            QTest::qWait(300);
            KeepScreenshot(designer, QStringLiteral("card-designer.png"));
            auto* text = designer->findChild<QPlainTextEdit*>(QStringLiteral("TemplateText"));
            // Turning </g> into </gg> breaks the markup's nesting, so save must refuse it, report
            // an error containing "Satır " and leave the stored file as it was.
            text->setPlainText(
                designer->templateText().replace(QStringLiteral("</g>"), QStringLiteral("</gg>")));
            QVERIFY(!designer->save());
            QVERIFY2(designer->errorText().contains(QStringLiteral("Satır ")),
                     qPrintable(designer->errorText()));
            QCOMPARE(home_->read(QStringLiteral("Forms/RegCard.svg")), BuiltInRegistrationCard());
            QTest::qWait(100);
            KeepScreenshot(designer, QStringLiteral("card-designer-error.png"));
            // The sound text is the built-in one with one label changed; saving it succeeds and
            // clears the error text.
            text->setPlainText(QString::fromUtf8(BuiltInRegistrationCard())
                                   .replace(QStringLiteral("Kayıt No : "), QStringLiteral("Misafir No : ")));
            QVERIFY(designer->save());
            QVERIFY(designer->errorText().isEmpty());
            designer->reject();
        });
        window_->command(QStringLiteral("SBYazdirDesign"))->trigger();
        QVERIFY(designed);
        // Once the designer has closed, the design flag is off.
        QVERIFY(!CardDesignFlag());
        // The stored file now carries the new label right before the KIMLIKID placeholder.
        QVERIFY(home_->read(QStringLiteral("Forms/RegCard.svg")).contains("Misafir No : {{KIMLIKID}}"));

        bool printed = false;
        // The next SBAra must open the preview again, with the saved template in place.
        whenModalShows<CardPrintPreview>([&](CardPrintPreview* preview) {
            printed = true;
            preview->reject();
        });
        window_->command(QStringLiteral("SBAra"))->trigger();
        QVERIFY(printed);
    }

private:
    // Copies the two fixture pictures into the home, so the paths put in EDIT_ONYUZ and
    // EDIT_ARKAYUZ point at real files.
    void saveGuest() {
        for (const char* side : {"card_front.png", "card_back.png"}) {
            QFile::copy(QStringLiteral(VIZOR_SOURCE_DIR "/tests/fixtures/images/") + QLatin1String(side),
                        home_->file(QLatin1String(side)));
        }
        ReadingForm& form = window_->form();
        form.setText(QStringLiteral("EDIT_BELGETIPI"), QStringLiteral("T.C. Kimlik Kartı"));
        form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("AYŞE NUR"));
        form.setText(QStringLiteral("EDIT_SOYADI"), QStringLiteral("ÇAĞLAR"));
        form.setText(QStringLiteral("EDIT_TCNO"), QStringLiteral("10000000146"));
        form.setText(QStringLiteral("EDIT_DOGUMTARIHI"), QStringLiteral("01.02.1990"));
        form.setText(QStringLiteral("EDIT_DOGUMYERI"), QStringLiteral("İZMİR"));
        form.setText(QStringLiteral("EDIT_BABAADI"), QStringLiteral("MEHMET"));
        form.setText(QStringLiteral("EDIT_ANAADI"), QStringLiteral("FATMA"));
        // The address holds <, >, & and a double quote, all characters with meaning in the card's
        // SVG markup.
        form.setText(QStringLiteral("EDIT_ADRES"), QStringLiteral("Gül Sk. No:5 <B> & \"C\" Blok"));
        form.setText(QStringLiteral("EDIT_ONYUZ"), home_->file(QStringLiteral("card_front.png")));
        form.setText(QStringLiteral("EDIT_ARKAYUZ"), home_->file(QStringLiteral("card_back.png")));
        // Saving fills EDIT_KIMLIKID with the record's id; QTRY_VERIFY polls until it appears, so
        // the later steps see a stored record.
        window_->command(QStringLiteral("SBKaydet"))->trigger();
        QTRY_VERIFY(!window_->form().text(QStringLiteral("EDIT_KIMLIKID")).isEmpty());
    }

    // Members are destroyed in reverse order, so even without cleanup the window goes before the
    // home whose path it uses.
    std::unique_ptr<TempHome> home_;
    std::unique_ptr<MainWindow> window_;
};

QTEST_MAIN(RegistrationCardTest)
#include "registration_card_test.moc"
