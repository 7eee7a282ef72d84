/*
 * Tests the settings dialog against a fresh temporary program folder for every test. init rebuilds
 * the TempHome, the Settings bound to it and the AppSettings values, and clears the
 * RecordingPrompter's log. open() prepares the Config folder, then builds a SettingsDialog whose
 * scanner list comes from a lambda returning the given names. Tests write raw files into the
 * folder and drive the dialog's editors, combo box and buttons by object name. They then read the
 * files and the prompter's recorded messages back, with scannerKey extracting the Default Scanner
 * value from Vizor.Ini.
 */
#include "capture/recording_prompter.h"
#include "support/temp_home.h"
#include "ui/settings_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {
// The UTF-8 byte order mark. A file read with it must still start with it after a save.
const QByteArray kUtf8Bom("\xEF\xBB\xBF");
}

// The settings window on a throw-away program folder: which file each tab shows, the order and
// the stop of a save, and the scanner list against the "Default Scanner" key.
class SettingsWindowTest : public QObject {
    Q_OBJECT
private:
    // prepareConfigFolder runs before every dialog, so each test starts from the same Config
    // folder. The scanner names are captured by value, so the lambda keeps its own copy after the
    // argument is gone.
    std::unique_ptr<SettingsDialog> open(const QStringList& scanners) {
        AppSettingsReader(*settings_, values_).prepareConfigFolder();
        return std::make_unique<SettingsDialog>(values_, *settings_, prompter_,
                                                [scanners] { return scanners; });
    }
    QPlainTextEdit* memo(SettingsDialog& window, const char* name) {
        return window.findChild<QPlainTextEdit*>(QString::fromLatin1(name));
    }
    // Skips the 16 characters of "Default Scanner=" and keeps the rest of that line, trimmed. For
    // example, "Default Scanner=B\n" gives "B" and "Default Scanner=\n" gives an empty array. A
    // file without the key gives "<missing>", so an absent key can be told apart from an empty
    // one.
    QByteArray scannerKey() const {
        const QByteArray ini = home_->read(QStringLiteral("Vizor.Ini"));
        const qsizetype at = ini.indexOf("Default Scanner=");
        return at < 0 ? QByteArray("<missing>") : ini.mid(at + 16).split('\n').first().trimmed();
    }

    // Held by pointer so that init can replace them for each test. settings_ is built on home_'s
    // path, so home_ has to be created first.
    std::unique_ptr<TempHome> home_;
    std::unique_ptr<Settings> settings_;
    AppSettings values_;
    RecordingPrompter prompter_;

private Q_SLOTS:
    // Qt runs this before each test function. scannerListAgainstTheConfiguredName also calls it
    // directly to reset between its cases.
    void init() {
        home_ = std::make_unique<TempHome>();
        settings_ = std::make_unique<Settings>(home_->path());
        values_ = AppSettings();
        prompter_.shown.clear();
    }

    // The Config files come in three encodings: UTF-8 with a BOM and CRLF line ends, UTF-16LE with
    // its mark, and plain bytes. The editors must show them decoded, with the marks removed and
    // CRLF turned into LF.
    void sixTabsShowTheirFilesAsText() {
        home_->write(QStringLiteral("Vizor.Ini"), "[Common]\nDefault Scanner=B\n");
        home_->write(QStringLiteral("Config/KimlikTanim.cfg"), kUtf8Bom + "[EHLİYET]\r\nRef=SÜRÜCÜ\r\n");
        home_->write(QStringLiteral("Config/PostInfo2.cfg"),
                     QByteArray("\xFF\xFE", 2) + QByteArray("p\0o\0s\0t\0", 8));
        home_->write(QStringLiteral("Config/BarkodluKimlikTanim.cfg"), "barkod");
        home_->write(QStringLiteral("Config/WebAktarim.cfg"), "web");
        auto window = open({QStringLiteral("A"), QStringLiteral("B")});
        QCOMPARE(window->windowTitle(), QStringLiteral("Ayarlar"));
        auto* pages = window->findChild<QTabWidget*>(QStringLiteral("PC"));
        // "Temel Ayarlar" comes first; the raw editors follow in their order.
        QCOMPARE(pages->currentIndex(), 0);
        QCOMPARE(pages->tabText(0), QStringLiteral("Temel Ayarlar"));
        const QStringList captions = {
            QStringLiteral("Program Ayarları"),           QStringLiteral("Özel Kimlik Tanımları"),
            QStringLiteral("Aktarılan Form Tanımları"),   QStringLiteral("Barkodlu Kimlik Tanımları"),
            QStringLiteral("Aktarılan 2.Form Tanımları"), QStringLiteral("Aktarilan Web Form")};
        const QStringList editors = {
            QStringLiteral("MEMO_VIZOR"),        QStringLiteral("MEMO_KIMLIKTANIM"),
            QStringLiteral("MEMO_KIMLIKAKTAR"),  QStringLiteral("MEMO_BARKODLUKIMLIKTANIM"),
            QStringLiteral("MEMO_KIMLIKAKTAR2"), QStringLiteral("MEMO_WEB")};
        // Tab 0 holds "Temel Ayarlar", so raw editor i sits at tab i + 1.
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(pages->tabText(i + 1), captions[i]);
            QCOMPARE(pages->widget(i + 1)->objectName(), editors[i]);
        }
        QVERIFY(memo(*window, "MEMO_VIZOR")->toPlainText().contains(QStringLiteral("Default Scanner=B")));
        QVERIFY(memo(*window, "MEMO_VIZOR")->font().bold());
        QCOMPARE(memo(*window, "MEMO_KIMLIKTANIM")->toPlainText(), QStringLiteral("[EHLİYET]\nRef=SÜRÜCÜ\n"));
        QCOMPARE(memo(*window, "MEMO_KIMLIKAKTAR")->toPlainText(), QStringLiteral("post"));
        QCOMPARE(memo(*window, "MEMO_BARKODLUKIMLIKTANIM")->toPlainText(), QStringLiteral("barkod"));
        // No KimlikAktar2.cfg was written, so its editor opens empty.
        QCOMPARE(memo(*window, "MEMO_KIMLIKAKTAR2")->toPlainText(), QString());
        QCOMPARE(memo(*window, "MEMO_WEB")->toPlainText(), QStringLiteral("web"));
        auto* list = window->findChild<QComboBox*>(QStringLiteral("CB_TARAYICISEC"));
        QVERIFY(!list->isEditable());
        // The list holds exactly the attached scanners and selects the one equal to the configured
        // "B".
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->currentText(), QStringLiteral("B"));
    }

    // Saving writes each file back in the encoding it was read in. The BOM file keeps its BOM and
    // gets CRLF line ends, the UTF-16LE file stays UTF-16LE, and a file that did not exist is
    // created.
    void savingWritesEveryFileKeepingItsEncodingAndTheListWins() {
        home_->write(QStringLiteral("Vizor.Ini"), "[Common]\nDefault Scanner=B\n");
        home_->write(QStringLiteral("Config/KimlikTanim.cfg"), kUtf8Bom + "eski\r\n");
        home_->write(QStringLiteral("Config/PostInfo2.cfg"),
                     QByteArray("\xFF\xFE", 2) + QByteArray("p\0", 2));
        auto window = open({QStringLiteral("A"), QStringLiteral("B")});
        memo(*window, "MEMO_VIZOR")
            ->setPlainText(QStringLiteral("[Common]\nDefault Scanner=A\nTarih Ayiraci=/\n"));
        memo(*window, "MEMO_KIMLIKTANIM")->setPlainText(QStringLiteral("yeni İÇERİK\nikinci"));
        memo(*window, "MEMO_KIMLIKAKTAR")->setPlainText(QStringLiteral("ş"));
        memo(*window, "MEMO_WEB")->setPlainText(QStringLiteral("web"));
        window->findChild<QPushButton*>(QStringLiteral("BTN_TARAYICI_OCR_KAYDET"))->click();

        QCOMPARE(window->result(), int(QDialog::Accepted));
        QCOMPARE(prompter_.shown,
                 QStringList{QStringLiteral("message: Tarayıcı ve OCR Ayarlarınız Kaydedildi")});
        // The list still said B; the text's A is overruled, the rest of the text stays.
        QCOMPARE(scannerKey(), QByteArray("B"));
        QVERIFY(home_->read(QStringLiteral("Vizor.Ini")).contains("Tarih Ayiraci=/"));
        QCOMPARE(home_->read(QStringLiteral("Config/KimlikTanim.cfg")),
                 kUtf8Bom + QStringLiteral("yeni İÇERİK\r\nikinci").toUtf8());
        // The UTF-16LE mark, followed by the two little-endian bytes of the single character typed
        // into the editor.
        QCOMPARE(home_->read(QStringLiteral("Config/PostInfo2.cfg")), QByteArray("\xFF\xFE\x5F\x01", 4));
        // Editors of missing files give files, empty or not.
        QVERIFY(QFileInfo::exists(home_->file(QStringLiteral("Config/KimlikAktar2.cfg"))));
        QCOMPARE(home_->read(QStringLiteral("Config/KimlikAktar2.cfg")), QByteArray());
        QCOMPARE(home_->read(QStringLiteral("Config/WebAktarim.cfg")), QByteArray("web"));
    }

    void aFileThatCannotBeWrittenStopsTheSaveWhereItIs() {
        home_->write(QStringLiteral("Vizor.Ini"), "[Common]\nDefault Scanner=B\n");
        // A folder where "PostInfo2.cfg" should be: the fourth file of the save.
        QDir().mkpath(home_->file(QStringLiteral("Config/PostInfo2.cfg")));
        auto window = open({QStringLiteral("A"), QStringLiteral("B")});
        // Index 0 chooses A. Because the save stops early, the key must still read B, which shows
        // the list's choice is written after the files.
        window->findChild<QComboBox*>(QStringLiteral("CB_TARAYICISEC"))->setCurrentIndex(0);
        // Every editor except the one for the blocked file gets text naming itself, so the
        // read-back can tell which files were written.
        for (const char* name : {"MEMO_VIZOR", "MEMO_KIMLIKTANIM", "MEMO_BARKODLUKIMLIKTANIM",
                                 "MEMO_KIMLIKAKTAR2", "MEMO_WEB"}) {
            memo(*window, name)
                ->setPlainText(QStringLiteral("[Common]\nDefault Scanner=B\nby=") +
                               QString::fromLatin1(name) + QLatin1Char('\n'));
        }
        window->show();
        window->findChild<QPushButton*>(QStringLiteral("BTN_TARAYICI_OCR_KAYDET"))->click();

        QCOMPARE(prompter_.shown.size(), 1);
        QVERIFY(prompter_.shown.first().startsWith(QStringLiteral("error: ")));
        QVERIFY(prompter_.shown.first().contains(QStringLiteral("PostInfo2.cfg")));
        // A failed save leaves the dialog open.
        QVERIFY(window->isVisible());
        // Written before the failure: the settings file, then the two reading definitions.
        QVERIFY(home_->read(QStringLiteral("Vizor.Ini")).contains("by=MEMO_VIZOR"));
        QVERIFY(home_->read(QStringLiteral("Config/KimlikTanim.cfg")).contains("by=MEMO_KIMLIKTANIM"));
        QVERIFY(home_->read(QStringLiteral("Config/BarkodluKimlikTanim.cfg"))
                    .contains("by=MEMO_BARKODLUKIMLIKTANIM"));
        // Not reached: the files after it and the list's choice.
        QVERIFY(!QFileInfo::exists(home_->file(QStringLiteral("Config/KimlikAktar2.cfg"))));
        QVERIFY(!QFileInfo::exists(home_->file(QStringLiteral("Config/WebAktarim.cfg"))));
        QCOMPARE(scannerKey(), QByteArray("B"));
    }

    void scannerListAgainstTheConfiguredName() {
        struct Case {
            const char* configured;
            QStringList attached;
            int selected;
            QStringList shown;
        };
        const Case cases[] = {
            // A configured scanner that is not attached: attached ones listed, none selected.
            {"Z", {QStringLiteral("A"), QStringLiteral("B")}, -1, {}},
            // Exactly equal only; the first of equal entries.
            {"b", {QStringLiteral("A"), QStringLiteral("B")}, -1, {}},
            {"A", {QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("A")}, 1, {}},
            {"A", {}, -1, {QStringLiteral("error: Bağlı Tarayıcı Bulunamadı!")}},
        };
        for (const Case& c : cases) {
            // Each case starts from a new folder and an empty prompter log.
            init();
            home_->write(QStringLiteral("Vizor.Ini"),
                         QByteArray("[Common]\nDefault Scanner=") + c.configured + "\n");
            auto window = open(c.attached);
            auto* list = window->findChild<QComboBox*>(QStringLiteral("CB_TARAYICISEC"));
            QCOMPARE(list->count(), c.attached.size());
            QCOMPARE(list->currentIndex(), c.selected);
            QCOMPARE(prompter_.shown, c.shown);
            // Saving without choosing clears the configured scanner.
            if (c.selected < 0) {
                prompter_.shown.clear();
                // Calls save directly. With nothing selected, the key is written with an empty
                // value rather than removed, so scannerKey gives an empty array, not "<missing>".
                window->save();
                QCOMPARE(scannerKey(), QByteArray());
            }
        }
    }

    // Vizor.Ini starts with no Default Scanner key. Building the dialog with no scanners attached
    // reports the error and writes nothing. A refresh after a scanner appears then fills the list
    // and writes the key empty, because nothing is selected.
    void refreshReadsTheListAgainAndAMissingKeyIsWrittenEmpty() {
        home_->write(QStringLiteral("Vizor.Ini"), "[Common]\n");
        QStringList attached;
        AppSettingsReader(*settings_, values_).prepareConfigFolder();
        // attached is captured by reference, so changing it later changes what the refresh button
        // reads.
        SettingsDialog window(values_, *settings_, prompter_, [&attached] { return attached; });
        QCOMPARE(prompter_.shown, QStringList{QStringLiteral("error: Bağlı Tarayıcı Bulunamadı!")});
        QCOMPARE(scannerKey(), QByteArray("<missing>"));
        attached = {QStringLiteral("Yeni Tarayıcı")};
        window.findChild<QPushButton*>(QStringLiteral("BUTTON_TARAYICI_YENILE"))->click();
        auto* list = window.findChild<QComboBox*>(QStringLiteral("CB_TARAYICISEC"));
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->currentIndex(), -1);
        QCOMPARE(scannerKey(), QByteArray(""));
    }

    // Leaving through Button1 rejects the dialog. Neither the edited text nor the list's choice is
    // written, no file is created and no message is shown.
    void leavingWithoutSavingWritesNothing() {
        const QByteArray ini("[Common]\nDefault Scanner=B\n");
        home_->write(QStringLiteral("Vizor.Ini"), ini);
        auto window = open({QStringLiteral("A"), QStringLiteral("B")});
        memo(*window, "MEMO_VIZOR")->setPlainText(QStringLiteral("changed"));
        window->findChild<QComboBox*>(QStringLiteral("CB_TARAYICISEC"))->setCurrentIndex(0);
        auto* leave = window->findChild<QPushButton*>(QStringLiteral("Button1"));
        QCOMPARE(leave->text(), QStringLiteral("Kaydetmeden Çık"));
        leave->click();
        QCOMPARE(window->result(), int(QDialog::Rejected));
        QCOMPARE(home_->read(QStringLiteral("Vizor.Ini")), ini);
        QVERIFY(!QFileInfo::exists(home_->file(QStringLiteral("Config/WebAktarim.cfg"))));
        QVERIFY(prompter_.shown.isEmpty());
    }
};

QTEST_MAIN(SettingsWindowTest)
#include "settings_window_test.moc"
