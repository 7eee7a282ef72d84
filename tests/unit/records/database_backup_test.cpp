/*
 * Checks the start-of-day database backup against a temporary program folder. The fixture turns
 * backup at start on and saves one row. Each run then asks the scripted prompter the plan's
 * question, copies the SQLite database into a weekday folder under the backup root, and reports
 * its progress as statuses. A weekday's copy made today is not due again, while one backdated by a
 * week is, so ageFile is used to make the same weekday due once more. namesIn reads a copy back to
 * show which rows it holds.
 */
#include "core/reading_form.h"
#include "records/database_backup.h"
#include "records/record_store.h"
#include "records_test_support.h"
#include "session/service_outcomes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DatabaseBackupTest : public testing::Test {
protected:
    // Backup at start is switched on for every test, and one row is saved so that a copy has
    // something to show.
    void SetUp() override {
        folder.settings.WriteSetting(kMainSettings, QStringLiteral("Yedekleme"),
                                     QStringLiteral("Acılısta Otomatik Yedekleme Aktif"),
                                     QStringLiteral("1"));
        addRow(QStringLiteral("BİRİNCİ"));
    }

    void addRow(const QString& name) {
        // Each call opens a store of its own on the folder's settings, so rows added between runs
        // appear in the next copy.
        HeardStore store(folder.settings, silent, folder.path);
        store.openRecords();
        ReadingForm form;
        form.setText(QStringLiteral("EDIT_ADI"), name);
        SaveFormRecord(store, form);
    }
    void run(const QDate& today) {
        // The plan's question asked and its outcome shown as at the desk's start.
        const DatabaseBackup backup(folder.settings, folder.path, [this] { ++closed; });
        RunBackupAtStart(backup, prompter, today);
    }
    QString backupOf(const QDate& day) const {
        // Copies go under Yedek/ below the program folder, where a fresh setting puts the root,
        // then into the weekday folder.
        return folder.path + QStringLiteral("Yedek/") + DatabaseBackup::weekdayFolder(day) +
               QStringLiteral("/ZARODODADIVA.sqlite");
    }
    static QStringList namesIn(const QString& file) {
        QStringList names;
        // A connection name of its own keeps this check apart from any other connection, and
        // read-only opening leaves the copy as it was.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("backup-check"));
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("SELECT ADI FROM KIMLIK ORDER BY KIMLIKID"));
            while (query.next()) {
                names << query.value(0).toString();
            }
            db.close();
        }
        // The handle is dropped before the connection is removed, since Qt warns and keeps the
        // connection in use while a QSqlDatabase still refers to it.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("backup-check"));
        return names;
    }
    static void ageFile(const QString& path, int days) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            file.setFileTime(QDateTime::currentDateTime().addDays(-days), QFileDevice::FileModificationTime));
    }

    ProgramFolder folder;
    SilentPrompter silent;
    ScriptedPrompter prompter;
    int closed = 0;
};

TEST_F(DatabaseBackupTest, WeekdayFolders) {
    // The seven folders run from Monday to Sunday under short Turkish names.
    const QDate monday(2026, 12, 14);
    const QStringList expected = {QStringLiteral("Pzt"),  QStringLiteral("Sali"), QStringLiteral("Cars"),
                                  QStringLiteral("Pers"), QStringLiteral("Cuma"), QStringLiteral("Cmts"),
                                  QStringLiteral("Pazar")};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(DatabaseBackup::weekdayFolder(monday.addDays(i)), expected[i]);
    }
}

TEST_F(DatabaseBackupTest, CopiesOnceADayAfterYes) {
    const QDate today = QDate::currentDate();
    prompter.answers = {true};
    run(today);
    ASSERT_EQ(prompter.questions,
              QStringList{QStringLiteral("Bu Gün Yedek Alınması Gerekiyor; Onaylıyor musunuz ?")});
    EXPECT_EQ(namesIn(backupOf(today)), QStringList{QStringLiteral("BİRİNCİ")});
    // One callback call for the one copy; the two statuses mark its start and its end, and the
    // second names the copy's path.
    EXPECT_EQ(closed, 1);
    ASSERT_EQ(prompter.statuses.size(), 2);
    EXPECT_TRUE(prompter.statuses[0].startsWith(QStringLiteral("Yedekleniyor : ")));
    EXPECT_TRUE(prompter.statuses[1].startsWith(QStringLiteral("Yedeklendi : ")));
    EXPECT_TRUE(prompter.statuses[1].endsWith(QStringLiteral(" --> ") + backupOf(today)));
    // No ".yeni" file is left beside the copy once it succeeds.
    EXPECT_FALSE(QFileInfo::exists(backupOf(today) + QStringLiteral(".yeni")));

    prompter.questions.clear();
    run(today);
    EXPECT_TRUE(prompter.questions.isEmpty()) << "a second start on the same day asks nothing";

    // A week later the same weekday is due again and its copy is replaced.
    ageFile(backupOf(today), 7);
    addRow(QStringLiteral("İKİNCİ"));
    prompter.answers = {true};
    run(today);
    EXPECT_EQ(prompter.questions.size(), 1);
    EXPECT_EQ(namesIn(backupOf(today)), (QStringList{QStringLiteral("BİRİNCİ"), QStringLiteral("İKİNCİ")}));
}

TEST_F(DatabaseBackupTest, NothingIsCopiedWithoutCause) {
    const QDate today = QDate::currentDate();
    // The prompter holds no answers here, and its refusal leaves no file and no callback call.
    run(today); // answered No
    EXPECT_EQ(prompter.questions.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(backupOf(today)));
    EXPECT_EQ(closed, 0);

    folder.settings.WriteSetting(kMainSettings, QStringLiteral("Yedekleme"),
                                 QStringLiteral("Acılısta Otomatik Yedekleme Aktif"), QStringLiteral("0"));
    prompter.answers = {true};
    run(today);
    EXPECT_EQ(prompter.questions.size(), 1) << "switched off: no question";
    folder.settings.WriteSetting(kMainSettings, QStringLiteral("Yedekleme"),
                                 QStringLiteral("Acılısta Otomatik Yedekleme Aktif"), QStringLiteral("1"));

    // An SQL Server connection gets a status refusing the backup, and no question is asked.
    folder.setConnectionString(
        QStringLiteral("Provider=SQLOLEDB.1;Data Source=srv;Initial Catalog=V;User ID=sa"));
    run(today);
    EXPECT_EQ(prompter.statuses.last(), QStringLiteral("SQL Serverda Otomatk Yedekleme Yapılamaz"));

    // A relative data source is looked for under the program folder, and a missing file is
    // reported only as a status, not as an error.
    folder.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=db/yok.sqlite"));
    run(today);
    EXPECT_EQ(prompter.statuses.last(), QStringLiteral("Yedeklenecek Dosya Bulunamadı : ") + folder.path +
                                            QStringLiteral("db/yok.sqlite"));
    EXPECT_EQ(prompter.questions.size(), 1);
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(DatabaseBackupTest, FailedCopyKeepsThePreviousBackup) {
    const QDate today = QDate::currentDate();
    prompter.answers = {true};
    run(today);
    ageFile(backupOf(today), 7);
    addRow(QStringLiteral("İKİNCİ"));
    // Something in the way of the new copy's file.
    ASSERT_TRUE(QDir().mkpath(backupOf(today) + QStringLiteral(".yeni/x")));
    prompter.answers = {true};
    run(today);
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors[0].startsWith(QStringLiteral("Yedek alınamadı: ")));
    EXPECT_TRUE(prompter.statuses.last().startsWith(QStringLiteral("Yedekleniyor : ")));
    // The previous copy still holds only the first row, so the failed copy replaced nothing.
    EXPECT_EQ(namesIn(backupOf(today)), QStringList{QStringLiteral("BİRİNCİ")});
}

TEST_F(DatabaseBackupTest, RootIsJoinedAsWritten) {
    const QDate monday(2026, 12, 14);
    folder.settings.WriteSetting(kMainSettings, QStringLiteral("Yedekleme"),
                                 QStringLiteral("Otomatik Yedekleme Dizini"),
                                 folder.path + QStringLiteral("Bak"));
    prompter.answers = {true};
    run(monday);
    // The root is joined to the weekday folder as plain text, so a root without a trailing slash
    // gives "BakPzt".
    EXPECT_TRUE(QFileInfo::exists(folder.path + QStringLiteral("BakPzt/ZARODODADIVA.sqlite")));
}

// The folder is written relative, so a moved program folder backs up into itself; a value an older start
// wrote with the old folder's whole path is read the same way, while a folder of the site's own stays.
TEST_F(DatabaseBackupTest, AMovedProgramFolderBacksUpIntoItself) {
    const QDate monday(2026, 12, 14);
    prompter.answers = {true};
    run(monday);
    // After a run the root is stored relative to the program folder.
    EXPECT_EQ(folder.settings.ReadSetting(kMainSettings, QStringLiteral("Yedekleme"),
                                          QStringLiteral("Otomatik Yedekleme Dizini"), QString()),
              QStringLiteral("Yedek/"));
    ASSERT_TRUE(QFileInfo::exists(backupOf(monday)));

    QTemporaryDir elsewhere;
    const QString moved = elsewhere.filePath(QStringLiteral("eski-vizor/"));
    const QString own = elsewhere.filePath(QStringLiteral("site/"));
    ASSERT_TRUE(QDir().mkpath(own));
    struct Case {
        QString written;
        QString expectedRoot;
    };
    // Only the site's own folder is created on disk; the moved folder never is, and the last check
    // shows the backup did not create it.
    const Case cases[] = {{moved + QStringLiteral("Yedek/"), folder.path + QStringLiteral("Yedek/")},
                          {own + QStringLiteral("Yedek/"), own + QStringLiteral("Yedek/")}};
    const QDate tuesday = monday.addDays(1);
    for (const Case& c : cases) {
        folder.settings.WriteSetting(kMainSettings, QStringLiteral("Yedekleme"),
                                     QStringLiteral("Otomatik Yedekleme Dizini"), c.written);
        prompter.answers = {true};
        run(tuesday);
        EXPECT_TRUE(QFileInfo::exists(c.expectedRoot + QStringLiteral("Sali/ZARODODADIVA.sqlite")))
            << c.written.toStdString();
        // Removing the copy lets the next case's check find only its own file.
        QFile::remove(c.expectedRoot + QStringLiteral("Sali/ZARODODADIVA.sqlite"));
    }
    EXPECT_FALSE(QFileInfo::exists(moved));
}

} // namespace

int main(int argc, char** argv) {
    // Qt loads its SQL drivers as plugins through the application object, so it is created before
    // any test opens a database.
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
