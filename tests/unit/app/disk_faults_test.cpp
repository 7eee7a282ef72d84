#include "capture/archive_files.h"
#include "config/config_text_file.h"
#include "config/ini_file.h"
#include "config/settings.h"
#include "core/eexception.h"
#include "core/image_slots.h"
#include "core/prompter.h"
#include "core/reading_form.h"
#include "output/card_template_file.h"
#include "records/database_backup.h"
#include "records/record_commands.h"
#include "session/startup_sequence.h"
#include "support/full_disk.h"
#include "support/read_only_folder.h"
#include "support/temp_home.h"
#include "transfer/field_map.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Recorder : SilentPrompter {
    QStringList errors;
    QStringList messages;
    void ShowError(const QString& text) override { errors << text; }
    void ShowMessage(const QString& text) override { messages << text; }
    QStringList all() const { return errors + messages; }
};

struct DataModule {
    DataModule(const TempHome& home, Prompter& prompter) : dm(home.path(), prompter, form, slots) {}
    ReadingForm form;
    ImageSlots slots;
    StartupSequence dm;
};

int rowsIn(const QString& file) {
    int rows = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("look"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT COUNT(*) FROM T")) && query.next()) {
                rows = query.value(0).toInt();
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("look"));
    return rows;
}

void addRow(const QString& file) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("write"));
        db.setDatabaseName(file);
        db.open();
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE IF NOT EXISTS T (v TEXT)"));
        QSqlQuery(db).exec(QStringLiteral("INSERT INTO T VALUES ('satır')"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("write"));
}

// Each full-disk test runs on both kinds of full disk; the tmpfs is skipped, saying why, where this
// machine gives no mount namespace (a container, a plain chroot).
class FullDiskTest : public testing::TestWithParam<FullDiskKind> {
protected:
    void SetUp() override {
        if (!disk.ready()) {
            GTEST_SKIP() << disk.whyNot().toStdString();
        }
    }
    // The cause every message must give: the one this kind of full disk makes.
    QString expectedCause() const {
        return GetParam() == FullDiskKind::Tmpfs
                   ? QStringLiteral("Diskte yer kalmadı")
                   : QStringLiteral("Dosya izin verilen en büyük boyuta ulaştı");
    }

    TempHome home;
    FullDisk disk{home.path(), GetParam()};
};

INSTANTIATE_TEST_SUITE_P(DiskFaults, FullDiskTest,
                         testing::Values(FullDiskKind::Tmpfs, FullDiskKind::FileSizeLimit),
                         [](const testing::TestParamInfo<FullDiskKind>& info) {
                             return std::string(FullDiskKindName(info.param));
                         });

// A full disk: the settings write and the backup each say which file was not written, and what was on
// disk before stays whole (both are written beside their file and renamed over it only when complete).
TEST_P(FullDiskTest, AFullDiskNamesTheFileAndKeepsWhatWasSaved) {
    home.write(QStringLiteral("Vizor.Ini"), "[Common]\nTarih Ayiraci=.\n");
    const QByteArray settingsBefore = home.read(QStringLiteral("Vizor.Ini"));
    const QString database = home.file(QStringLiteral("db.sqlite"));
    const QString backup = home.file(QStringLiteral("Yedek/Pzt/db.sqlite"));
    QDir().mkpath(home.file(QStringLiteral("Yedek/Pzt")));
    addRow(database);
    ASSERT_TRUE(CopyDatabaseSnapshot(database, backup).isEmpty());
    addRow(database);

    disk.fill();
    const Settings settings(home.path());
    QString error;
    EXPECT_FALSE(settings.TryWriteSetting(kMainSettings, QStringLiteral("Common"), QStringLiteral("Yeni"),
                                          QString(4096, u'x'), &error));
    const QString backupError = CopyDatabaseSnapshot(database, backup);
    disk.release();

    EXPECT_TRUE(error.startsWith(home.file(QStringLiteral("Vizor.Ini")) +
                                 QStringLiteral(" dosyasına yazılamadı: ") + expectedCause()))
        << error.toStdString();
    EXPECT_EQ(home.read(QStringLiteral("Vizor.Ini")), settingsBefore);
    EXPECT_TRUE(backupError.startsWith(QStringLiteral("Yedek alınamadı: ") + backup))
        << backupError.toStdString();
    EXPECT_EQ(rowsIn(backup), 1) << "the last whole backup is still there";
    EXPECT_EQ(rowsIn(database), 2);
    const QStringList left = QDir(home.path()).entryList(QDir::Files) +
                             QDir(home.file(QStringLiteral("Yedek/Pzt"))).entryList(QDir::Files);
    EXPECT_EQ(left, (QStringList{QStringLiteral("db.sqlite"), QStringLiteral("Vizor.Ini"),
                                 QStringLiteral("db.sqlite")}))
        << "no half-written file stays behind";
}

// Every write that a full disk stops says which file and the cause the system gave, whatever step of the
// write failed: never a message without a cause or one that ends in Qt's "Unknown error". Nothing
// half-written stays behind.
TEST_P(FullDiskTest, EveryFullDiskMessageNamesTheFileAndACause) {
    home.write(QStringLiteral("Vizor.Ini"), "[Common]\nTarih Ayiraci=.\n");
    home.write(QStringLiteral("kaynak.cfg"), QByteArray(200000, 'k'));
    QDir().mkpath(home.file(QStringLiteral("Forms")));
    // A picture no encoder can squeeze into a few bytes.
    QImage picture(600, 600, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, x * y % 256));
        }
    }
    disk.fill();
    auto raised = [](const std::function<void()>& step) {
        try {
            step();
        } catch (const EException& e) {
            return e.text();
        }
        return QString();
    };
    const Settings settings(home.path());
    QString settingsError;
    settings.TryWriteSetting(kMainSettings, QStringLiteral("Common"), QStringLiteral("Yeni"),
                             QString(4096, u'x'), &settingsError);
    const std::pair<const char*, QString> messages[] = {
        {"settings", settingsError},
        {"definition file", raised([&] {
             WriteDefinitionFile(
                 home.file(QStringLiteral("PostInfo2.cfg")),
                 QList<FieldMapRow>(2000, FieldMapRow{QStringLiteral("ADI"), QStringLiteral("1;2;3")}));
         })},
        {"config text", raised([&] {
             ConfigTextFile::read(home.file(QStringLiteral("a.cfg")))
                 .write(home.file(QStringLiteral("a.cfg")), QString(100000, u'y'));
         })},
        {"card template", raised([&] {
             CardTemplateFile(home.path())
                 .save("<svg xmlns=\"http://www.w3.org/2000/svg\"><!--" + QByteArray(100000, 'z') +
                       "--></svg>");
         })},
        {"archive picture", raised([&] { SaveSideImage(picture, home.path()); })},
        {"working picture", raised([&] { WriteImageFile(picture, home.file(QStringLiteral("secim.jpg"))); })},
        {"file copy",
         CopyFileContents(home.file(QStringLiteral("kaynak.cfg")), home.file(QStringLiteral("kopya.cfg")))},
    };
    disk.release();
    for (const auto& [what, message] : messages) {
        EXPECT_TRUE(message.contains(home.path().chopped(1))) << what << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(expectedCause()) && !message.contains(QStringLiteral("Unknown error")))
            << what << ": " << message.toStdString();
    }
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("kaynak.cfg"), QStringLiteral("Vizor.Ini")}));
    EXPECT_TRUE(QDir(home.file(QStringLiteral("Forms"))).isEmpty());
}

// A program folder nobody may write into: one message naming it, not one per settings file, folder and
// definition file.
TEST(DiskFaults, AReadOnlyProgramFolderIsSaidOnce) {
    TempHome home;
    {
        Recorder first;
        DataModule module(home, first);
        module.dm.create(QSize(873, 672));
        ASSERT_TRUE(first.all().isEmpty()) << first.all().join(u'\n').toStdString();
    }
    for (const char* leftBehind : {"Config", "temp"}) {
        QDir(home.file(QString::fromLatin1(leftBehind))).removeRecursively();
    }
    ReadOnlyFolder readOnly(home.path());
    if (!readOnly.mounted()) {
        GTEST_SKIP() << "no read-only mount here";
    }
    Recorder prompter;
    DataModule module(home, prompter);
    module.dm.create(QSize(873, 672));
    // The folder once, and the database it holds, which SQLite cannot open there; nothing per file.
    ASSERT_EQ(prompter.all().size(), 2) << prompter.all().join(u'\n').toStdString();
    EXPECT_TRUE(prompter.errors.value(0).startsWith(QStringLiteral("Program klasörüne yazılamıyor: ") +
                                                    QDir::toNativeSeparators(home.path())))
        << prompter.all().join(u'\n').toStdString();
    EXPECT_TRUE(prompter.errors.value(1).startsWith(QStringLiteral("Kimlik veritabanı dosyası açılamadı: ") +
                                                    home.file(QStringLiteral("db/ZARODODADIVA.sqlite"))))
        << prompter.errors.value(1).toStdString();
}

// "Config" that cannot be a folder (a file of that name) or cannot be read: one message naming it, and
// the start goes on to the records.
TEST(DiskFaults, AConfigFolderThatCannotBeUsedIsSaidOnceAndTheStartGoesOn) {
    TempHome home;
    home.write(QStringLiteral("Config"), "bir dosya, klasör değil");
    Recorder prompter;
    DataModule module(home, prompter);
    module.dm.create(QSize(873, 672));
    ASSERT_EQ(prompter.all().size(), 1) << prompter.all().join(u'\n').toStdString();
    EXPECT_TRUE(
        prompter.errors.value(0).startsWith(QStringLiteral("Tanım klasörü açılamadı: ") +
                                            QDir::toNativeSeparators(home.file(QStringLiteral("Config/")))))
        << prompter.errors.value(0).toStdString();
    EXPECT_TRUE(module.dm.records().store().isOpen());
    EXPECT_TRUE(QFileInfo(home.file(QStringLiteral("Config"))).isFile()) << "the file is left as it is";

    // A missing one is simply made.
    TempHome fresh;
    Recorder quiet;
    DataModule made(fresh, quiet);
    made.dm.create(QSize(873, 672));
    EXPECT_TRUE(quiet.all().isEmpty()) << quiet.all().join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo(fresh.file(QStringLiteral("Config"))).isDir());
}

} // namespace
