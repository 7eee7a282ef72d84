#include "config/app_settings.h"
#include "config/settings.h"
#include "support/temp_home.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString kSection = QStringLiteral("Common");

TEST(Settings, ReadWithDefaultAndWriteBack) {
    struct Case {
        const char* stored; // file content, nullptr: no file
        const char* defaultValue;
        const char* expectedRead;
        const char* expectedFile;
    };
    const Case cases[] = {
        // A missing file is created by the first read.
        {nullptr, ".", ".", "[Common]\nKey=.\n"},
        // The sentinel text stands for a missing key and is replaced.
        {"[Common]\nKey=xyz123\n", "d", "d", "[Common]\nKey=d\n"},
        // An empty value is a value.
        {"[Common]\nKey=\n", "d", "", "[Common]\nKey=\n"},
        // Other case, stored value kept.
        {"[COMMON]\nkey=5\n", "d", "5", "[COMMON]\nkey=5\n"},
        // Missing key joins its section, before the blank line that separates sections.
        {"[Common]\nA=1\n\n[X]\nB=2\n", "d", "d", "[Common]\nA=1\nKey=d\n\n[X]\nB=2\n"},
    };
    for (const Case& c : cases) {
        TempHome home;
        if (c.stored) {
            home.write(QStringLiteral("Vizor.Ini"), c.stored);
        }
        QStringList errors;
        Settings settings(home.path(), [&](const QString& e) { errors << e; });
        EXPECT_EQ(settings.ReadSetting(kMainSettings, kSection, QStringLiteral("Key"),
                                       QString::fromUtf8(c.defaultValue)),
                  QString::fromUtf8(c.expectedRead))
            << (c.stored ? c.stored : "(no file)");
        EXPECT_EQ(home.read(QStringLiteral("Vizor.Ini")), QByteArray(c.expectedFile));
        EXPECT_TRUE(errors.isEmpty());
    }
}

// A file is read once and again only when its time or size changes; a missing default is written
// once, and the defaults found missing while a batch lives go into one save when it ends.
TEST(Settings, HoldsEachFileUntilItChangesAndWritesDefaultsOnce) {
    TempHome home;
    const QString path = home.file(QStringLiteral("Vizor.Ini"));
    const QDateTime earlier = QDateTime::currentDateTime().addSecs(-3600);
    const auto writeAt = [&](const char* text, const QDateTime& when) {
        home.write(QStringLiteral("Vizor.Ini"), text);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    };
    const auto read = [](const Settings& settings, const char* key, const char* defaultValue) {
        return settings.ReadSetting(kMainSettings, kSection, QString::fromLatin1(key),
                                    QString::fromLatin1(defaultValue));
    };
    writeAt("[Common]\nKey=1\n", earlier);
    Settings settings(home.path());
    EXPECT_EQ(read(settings, "Key", "d"), QStringLiteral("1"));
    // Same size and time: the copy in memory answers, the file is not read again.
    writeAt("[Common]\nKey=2\n", earlier);
    EXPECT_EQ(read(settings, "Key", "d"), QStringLiteral("1"));
    // Another program saved it: read again.
    writeAt("[Common]\nKey=3\n", earlier.addSecs(60));
    EXPECT_EQ(read(settings, "Key", "d"), QStringLiteral("3"));

    {
        const Settings::DefaultsBatch defaults(settings);
        EXPECT_EQ(read(settings, "A", "a"), QStringLiteral("a"));
        EXPECT_EQ(read(settings, "B", "b"), QStringLiteral("b"));
        EXPECT_EQ(read(settings, "A", "other"), QStringLiteral("a")) << "the default held for the save";
        EXPECT_EQ(home.read(QStringLiteral("Vizor.Ini")), QByteArray("[Common]\nKey=3\n"));
    }
    EXPECT_EQ(home.read(QStringLiteral("Vizor.Ini")), QByteArray("[Common]\nKey=3\nA=a\nB=b\n"));
    // Taken out by hand while the program runs: not written back again in this run.
    writeAt("[Common]\nKey=3\n", earlier.addSecs(120));
    EXPECT_EQ(read(settings, "A", "a"), QStringLiteral("a"));
    EXPECT_EQ(home.read(QStringLiteral("Vizor.Ini")), QByteArray("[Common]\nKey=3\n"));
    // A write reaches the file at once and the next read.
    settings.WriteSetting(kMainSettings, kSection, QStringLiteral("Key"), QStringLiteral("4"));
    EXPECT_EQ(read(settings, "Key", "d"), QStringLiteral("4"));
    EXPECT_EQ(home.read(QStringLiteral("Vizor.Ini")), QByteArray("[Common]\nKey=4\n"));
}

TEST(Settings, FileArgumentIsABareNameOrAPath) {
    TempHome home;
    Settings settings(home.path());
    EXPECT_EQ(settings.resolve(QStringLiteral("Vizor")), home.file(QStringLiteral("Vizor.Ini")));
    const QString cfg = home.file(QStringLiteral("Config/KimlikTanim.cfg"));
    EXPECT_EQ(settings.resolve(cfg), cfg);
}

TEST(Settings, UnwritableFileShowsTheErrorAndYieldsTheDefault) {
    TempHome home;
    // A program folder that does not exist cannot take the settings file (root ignores permissions).
    QStringList errors;
    Settings settings(home.file(QStringLiteral("missing/folder/")), [&](const QString& e) { errors << e; });
    EXPECT_EQ(settings.ReadSetting(kMainSettings, kSection, QStringLiteral("A"), QStringLiteral("1")),
              QStringLiteral("1"));
    EXPECT_EQ(settings.ReadSetting(kMainSettings, kSection, QStringLiteral("B"), QStringLiteral("2")),
              QStringLiteral("2"));
    ASSERT_EQ(errors.size(), 1) << "one message for the file, not one for every key";
    EXPECT_TRUE(errors[0].contains(QStringLiteral("Vizor.Ini"))) << errors[0].toStdString();
    // A failed write is silent.
    QString error;
    EXPECT_FALSE(
        settings.TryWriteSetting(kMainSettings, kSection, QStringLiteral("C"), QStringLiteral("3"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(Settings, CodePageFileIsReadAndRewrittenAsUtf8WithoutLosingLines) {
    TempHome home;
    home.write(QStringLiteral("Vizor.Ini"), "; not\xFD\r\n[Aktarim]\r\nNufus Cuzdani On Ref Alani=N\xDC"
                                            "FUS\r\n");
    Settings settings(home.path());
    EXPECT_EQ(settings.ReadSetting(kMainSettings, QStringLiteral("Aktarim"),
                                   QStringLiteral("Nufus Cuzdani On Ref Alani"), QString()),
              QStringLiteral("NÜFUS"));
    settings.WriteSetting(kMainSettings, QStringLiteral("Aktarim"), QStringLiteral("Yeni"),
                          QStringLiteral("ş"));
    EXPECT_EQ(
        home.read(QStringLiteral("Vizor.Ini")),
        QStringLiteral("; notı\r\n[Aktarim]\r\nNufus Cuzdani On Ref Alani=NÜFUS\r\nYeni=ş\r\n").toUtf8());
}

TEST(DerivedSettings, BandsHotkeyAndArchiveFolder) {
    EXPECT_EQ(ScaleBand(20, 150), 40);
    EXPECT_EQ(ScaleBand(160, 150), 320);
    EXPECT_EQ(ScaleBand(20, 0), 20);
    EXPECT_EQ(ScaleBand(100, 300), 100);
    EXPECT_EQ(ScaleBand(100, 400), 75);
    EXPECT_EQ(ScaleBand(20, 600), 10);
    EXPECT_EQ(ScaleBand(25, 600), 12); // truncated toward zero

    EXPECT_EQ(HotkeyChoiceFrom(7), 0);
    EXPECT_EQ(HotkeyChoiceFrom(3), 3);
    EXPECT_EQ(HotkeyChoiceFrom(-1), -1);

    const QDate day(2011, 8, 5);
    EXPECT_EQ(ArchiveFolderFor(QStringLiteral("/srv/Arsiv/"), true, day),
              QStringLiteral("/srv/Arsiv/2011/8/5/"));
    EXPECT_EQ(ArchiveFolderFor(QStringLiteral("/srv/Arsiv"), false, day), QStringLiteral("/srv/Arsiv/"));

    EXPECT_TRUE(QualifiesForAutoTransfer(QStringLiteral("PASAPORT"), QStringLiteral("PASA")));
    EXPECT_TRUE(QualifiesForAutoTransfer(QStringLiteral("PASAPORT"), QStringLiteral("PASAPORT")));
    EXPECT_FALSE(QualifiesForAutoTransfer(QStringLiteral("PASAPORT"), QStringLiteral("NÜFUS CUZDANI")));
    EXPECT_FALSE(QualifiesForAutoTransfer(QStringLiteral("PASAPORT"), QString()));
}

} // namespace
