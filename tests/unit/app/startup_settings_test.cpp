/*
 * Runs the start-up sequence against a temporary program folder and checks what it leaves behind:
 * the settings file, the folders it creates and the derived values in AppSettings. A DataModule
 * bundles the form and image slots the StartupSequence constructor takes; create(size) runs the
 * whole sequence and values() is read afterwards. A SilentPrompter, or a subclass that records
 * ShowError, receives the sequence's messages so they can be counted. The file is parsed back with
 * IniFile so that keys are compared by section and name, not by their place in the text.
 */
#include "config/ini_file.h"
#include "core/image_slots.h"
#include "core/prompter.h"
#include "core/reading_form.h"
#include "session/startup_sequence.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One expected entry: section and key as UTF-8 text, plus the exact value a first start must write
// for it.
struct Key {
    const char* section;
    const char* key;
    QString defaultValue;
};

// Every key the start-up reads, with its default.
std::vector<Key> startupKeys() {
    // Key names are compared exactly, including the doubled blank in one back-reference key, so a
    // key renamed in the start-up fails its own line; the OCR data folder default is computed at
    // run time rather than written out.
    return {
        {"Common", "Tarih Ayiraci", QStringLiteral(".")},
        {"Common", "Default Scanner", QString()},
        {"Common", "Admin Sifre", QString()},
        {"Common", "Otomatik aktarilacak kimlikturleri", QStringLiteral("PASAPORT")},
        {"Common", "Global Key (Ins:0 CtrALtT:1 CtrW:2 CtrlS:3)", QStringLiteral("0")},
        {"Common", "Listede Yon Tusları Ile Kaydi Goster", QStringLiteral("1")},
        {"Common", "Nufus Cuzdanini Otomatik Tani", QStringLiteral("1")},
        {"Common", "Orjinal Resmi Goster", QStringLiteral("0")},
        {"Common", "ArchivePath", QStringLiteral("Archive/")},
        {"Common", "Archive\\YYYY\\MM\\DD\\ klasorunu kullan", QStringLiteral("0")},
        {"Aktarim", "Aktarım Metodu 1-5", QStringLiteral("0")},
        {"Aktarim", "Aktarırken KeyStroke Gonder", QStringLiteral("0")},
        {"Aktarim", "Aktarmadan Once Back Space Gonderilsin", QStringLiteral("0")},
        {"Aktarim", "Aktardiktan Sonra tab Tusu Gonder", QStringLiteral("0")},
        {"Aktarim", "Aktarım Sirasinda Buyuk Harfe Cevir", QStringLiteral("1")},
        {"Aktarim", "Web Sayfasina Aktarim Yapilacak", QStringLiteral("0")},
        {"Aktarim", "Aktarilacak Form Adi", QString()},
        {"Aktarim", "Aktarilacak Form Class", QString()},
        {"Aktarim", "Aktarilacak 2.Form Adi", QString()},
        {"Aktarim", "Aktarilacak 2.Form Class", QString()},
        {"Aktarim", "Nufus Cuzdani On Ref Alani", QStringLiteral("NÜFUS")},
        {"Aktarim", "Nufus Cuzdani Arka  Ref Alani", QStringLiteral("MAHALLE")},
        {"Aktarim", "Nufus Cuzdani OnRef Alani YMIN", QStringLiteral("20")},
        {"Aktarim", "Nufus Cuzdani OnRef Alani YMAX", QStringLiteral("100")},
        {"Aktarim", "Nufus Cuzdani ArkaRef Alani YMIN", QStringLiteral("100")},
        {"Aktarim", "Nufus Cuzdani ArkaRef Alani YMAX", QStringLiteral("160")},
        {"Aktarim", "Pasaportta Uyrugu Dogum Yerine de Yaz", QStringLiteral("1")},
        {"Scanner", "Default Resolution", QStringLiteral("300")},
        {"Tarama Sonrası", "Otomatik Forma Gonder", QStringLiteral("0")},
        {"Gorunum", "Width", QStringLiteral("873")},
        {"Gorunum", "Height", QStringLiteral("672")},
        {"Gorunum", "Debug Aktif", QStringLiteral("0")},
        {"Gorunum", "Orjinal Resim Aktif", QStringLiteral("0")},
        {"Okuma", "Fast Mode Aktif", QStringLiteral("1")},
        {"OCR", "Hassas Profile", QStringLiteral("DocumentArchiving_Accuracy")},
        {"OCR", "Hizli Profile", QStringLiteral("DocumentArchiving_Speed")},
        {"OCR", "Kimlik Tipi Secimi İçin Min Skor %", QStringLiteral("65")},
        {"Sistem", "OCR Veri Dizini", DefaultOcrDataFolder()},
        {"Engine", "OCR Loglarini Tut", QStringLiteral("0")},
        {"Yedekleme", "Acılısta Otomatik Yedekleme Aktif", QStringLiteral("0")},
        {"Quorvel Otel", "ConnectionStr", QString()},
        {"Rezervasyon", "Misafir Adres Bilgilerine Nufus Kayıt IL ve ILCE yi aktar", QStringLiteral("1")},
        {"Rezervasyon", "Misafir Adres1 ALANI", QStringLiteral("ADRES1")},
        {"Rezervasyon", "Misafir Adres2 ALANI", QStringLiteral("ADRES2")},
        {"Reserved", "Veritabani Guncellemeleri Yapildi 2", QStringLiteral("1")},
    };
}

// The data module with the form and images the main window would give it.
struct DataModule {
    // dm is built from form and slots, which are declared before it and so constructed first;
    // declaration order, not the order in the initialiser list, decides this.
    DataModule(const TempHome& home, Prompter& prompter) : dm(home.path(), prompter, form, slots) {}
    ReadingForm form;
    ImageSlots slots;
    StartupSequence dm;
};

IniFile iniOf(const TempHome& home) {
    // The file is decoded as UTF-8 because that is how the settings code rewrites it.
    return IniFile::fromText(QString::fromUtf8(home.read(QStringLiteral("Vizor.Ini"))));
}

TEST(Startup, FirstStartWritesEveryStartupKeyWithItsDefaultAndCreatesTheFolders) {
    TempHome home;
    SilentPrompter prompter;
    DataModule module(home, prompter);
    StartupSequence& dm = module.dm;
    dm.create(QSize(873, 672));

    const IniFile ini = iniOf(home);
    for (const Key& k : startupKeys()) {
        // value returns an optional, so the comparison passes only when the key exists with
        // exactly the default text.
        EXPECT_EQ(ini.value(QString::fromUtf8(k.section), QString::fromUtf8(k.key)), k.defaultValue)
            << k.section << " / " << k.key;
    }
    for (const char* folder : {"temp", "Config", "Archive"}) {
        EXPECT_TRUE(QDir(home.file(QString::fromLatin1(folder))).exists()) << folder;
    }
    const AppSettings& v = dm.values();
    // At the default resolution of 300 the bands stay unscaled at 20 and 160, and the minimum
    // score of 65 percent becomes 0.65.
    EXPECT_EQ(v.frontBandTop, 20);
    EXPECT_EQ(v.backBandBottom, 160);
    EXPECT_DOUBLE_EQ(v.minimumTypeScore, 0.65);
    EXPECT_DOUBLE_EQ(v.defaultResolution, 300);
    EXPECT_EQ(v.lastOcrImage, home.file(QStringLiteral("temp/LastOCRImage")));
}

TEST(Startup, KeepsTheOperatorsFileAndAppliesItsValues) {
    TempHome home;
    // Lower-case section and key names, a comment, an unknown key, an out-of-range hotkey of 7 and
    // a non-numeric score check that the operator's file is kept while the values taken from it
    // are still cleaned up.
    const QByteArray original = "; Resepsiyon 1\r\n"
                                "[scanner]\r\n"
                                "default resolution=150\r\n"
                                "Eski Anahtar=kalsın\r\n"
                                "\r\n"
                                "[Common]\r\n"
                                "Global Key (Ins:0 CtrALtT:1 CtrW:2 CtrlS:3)=7\r\n"
                                "Archive\\YYYY\\MM\\DD\\ klasorunu kullan=1\r\n"
                                "[OCR]\r\n"
                                "Kimlik Tipi Secimi İçin Min Skor %=abc\r\n";
    home.write(QStringLiteral("Vizor.Ini"), original);
    SilentPrompter prompter;
    DataModule module(home, prompter);
    StartupSequence& dm = module.dm;
    dm.create(QSize(800, 600));

    const QByteArray after = home.read(QStringLiteral("Vizor.Ini"));
    // The first lines come back byte for byte with their CRLF endings, so section and key matching
    // ignores case and the rewrite keeps the file's line breaks.
    EXPECT_TRUE(
        after.startsWith("; Resepsiyon 1\r\n[scanner]\r\ndefault resolution=150\r\nEski Anahtar=kalsın\r\n"))
        << after.left(200).toStdString();
    EXPECT_TRUE(after.contains("Kimlik Tipi Secimi İçin Min Skor %=abc\r\n"));
    const AppSettings& v = dm.values();
    // At 150 dpi the bands double, as ScaleBand shows: 20 becomes 40 and the default 100 becomes
    // 200.
    EXPECT_EQ(v.frontBandTop, 40);
    EXPECT_EQ(v.frontBandBottom, 200);
    // 7 is not one of the listed choices, so HotkeyChoiceFrom turns it into 0.
    EXPECT_EQ(v.hotkeyChoice, 0);
    EXPECT_DOUBLE_EQ(v.defaultResolution, 150);
    // "abc" stays in the file, but the value falls back to the 65 percent default, giving 0.65.
    EXPECT_DOUBLE_EQ(v.minimumTypeScore, 0.65);
    const QDate today = QDate::currentDate();
    // The dated archive setting is on, so the folder is Archive/year/month/day/ without zero
    // padding, and it is created.
    EXPECT_EQ(
        v.archiveFolder,
        home.file(QStringLiteral("Archive/%1/%2/%3/").arg(today.year()).arg(today.month()).arg(today.day())));
    EXPECT_TRUE(QDir(v.archiveFolder).exists());
    EXPECT_EQ(v.windowSize, QSize(800, 600));
}

TEST(Startup, AFolderThatCannotBeCreatedIsShownAndTheRestIsSkipped) {
    TempHome home;
    // ArchivePath points below the settings file itself, which is a regular file, so no folder can
    // be created there.
    home.write(QStringLiteral("Vizor.Ini"),
               "[Common]\nArchivePath=" + home.file(QStringLiteral("Vizor.Ini/x")).toUtf8() + "\n");
    struct Recorder : SilentPrompter {
        QStringList errors;
        void ShowError(const QString& text) override { errors << text; }
    } prompter;
    DataModule module(home, prompter);
    StartupSequence& dm = module.dm;
    dm.create(QSize(873, 672));
    // Exactly one message is shown, and the missing Default Scanner key shows that the defaults
    // were not written once the folder failed.
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors[0].startsWith(QStringLiteral("Klasör oluşturulamadı")))
        << prompter.errors[0].toStdString();
    EXPECT_FALSE(iniOf(home).value(QStringLiteral("Common"), QStringLiteral("Default Scanner")).has_value());
}

TEST(Startup, AnArchiveFolderOutsideTheProgramFolderThatIsGoneIsReportedNotMadeAnew) {
    TempHome home;
    QTemporaryDir elsewhere;
    // This path lies outside the program folder and is never created; QTemporaryDir removes its
    // parent at the end.
    const QString gone = elsewhere.filePath(QStringLiteral("Arsiv/"));
    home.write(QStringLiteral("Vizor.Ini"), "[Common]\nArchivePath=" + gone.toUtf8() + "\n");
    struct Recorder : SilentPrompter {
        QStringList errors;
        void ShowError(const QString& text) override { errors << text; }
    } prompter;
    DataModule module(home, prompter);
    module.dm.create(QSize(873, 672));
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors[0].startsWith(QStringLiteral("Arşiv klasörü bulunamadı: ")))
        << prompter.errors[0].toStdString();
    // An archive folder outside the program folder is reported, not created, unlike the default
    // Archive folder inside it.
    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_FALSE(module.dm.values().configFolder.isEmpty()) << "the rest of the start went on";
}

} // namespace
