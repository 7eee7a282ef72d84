/*
 * Runs the program binary in headless mode and checks what it prints and what it leaves on disk.
 * readHeadless builds a --home, --read … --json argument list, starts the binary with DISPLAY
 * removed, and splits standard output into one JSON record per line. The tests compare those
 * records, the error text, the files under the temporary home and the rows in its SQLite database.
 * Each run gets a fresh TempHome, so record ids start again there.
 */
#include "support/temp_home.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

struct HeadlessRun {
    int exitCode = -1;
    QList<QJsonObject> records; // one JSON object a line
    QJsonObject record;         // the first
    QString errors;
};

// Each picture becomes its own --read pair, in order, so all of them are read in one run of the
// program.
HeadlessRun readHeadless(const TempHome& home, const QStringList& pictures) {
    QStringList arguments{QStringLiteral("--home"), home.path()};
    for (const QString& picture : pictures) {
        arguments << QStringLiteral("--read") << picture;
    }
    arguments << QStringLiteral("--json");
    QProcess vizor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY")); // no window, no display needed
    vizor.setProcessEnvironment(env);
    vizor.start(QStringLiteral(VIZOR_BINARY), arguments);
    // Waits up to 240000 ms, which is four minutes. Any exit that is not normal, such as a crash,
    // a kill or a timeout, is recorded as -1 and never as the value exitCode() would report.
    vizor.waitForFinished(240000);
    HeadlessRun run;
    run.exitCode = vizor.exitStatus() == QProcess::NormalExit ? vizor.exitCode() : -1;
    // Skips blank lines, including the one after the last newline. A line that does not parse
    // becomes an empty object, because fromJson then returns a null document.
    for (const QByteArray& line : vizor.readAllStandardOutput().split('\n')) {
        if (!line.isEmpty()) {
            run.records << QJsonDocument::fromJson(line).object();
        }
    }
    // value(0) gives an empty object when nothing was printed, which the tests check with
    // isEmpty().
    run.record = run.records.value(0);
    run.errors = QString::fromUtf8(vizor.readAllStandardError());
    return run;
}

QString fixture(const char* name) {
    return QStringLiteral(VIZOR_SOURCE_DIR "/tests/fixtures/images/") + QString::fromLatin1(name);
}

TEST(HeadlessReading, CardFrontAndPassportBecomeSavedRecords) {
    struct Case {
        const char* picture;
        std::vector<std::pair<const char*, const char*>> fields;
    };
    const Case cases[] = {
        {"card_front.png",
         {{"BELGETIPI", "NÜFUS CUZDANI"},
          {"TCNO", "12345678950"},
          {"SOYADI", "YILDIZ"},
          {"ADI", "AYŞE"},
          {"DOGUMTARIHI", "12.03.1985"},
          {"BABAADI", "MEHMET"},
          {"ANAADI", "FATMA"},
          {"DOGUMYERI", "İZMİR"},
          {"SERINO", "34567"}}},
        {"passport_td3.png",
         {{"BELGETIPI", "PASAPORT"},
          {"SOYADI", "ERIKSSON"},
          {"ADI", "ANNA MARIA"},
          {"PASS_NO", "L898902C3"},
          {"PASS_UYRUK", "UTO"},
          {"DOGUMTARIHI", "12.08.1974"},
          {"PASS_CINSIYET", "F"}}},
    };
    for (const Case& c : cases) {
        TempHome home;
        const HeadlessRun run = readHeadless(home, {fixture(c.picture)});
        ASSERT_EQ(run.exitCode, 0) << c.picture << ": " << run.errors.toStdString();
        // The home is new for each case, so the first saved record gets id 1.
        EXPECT_EQ(run.record.value(QStringLiteral("KIMLIKID")).toString(), QStringLiteral("1"));
        for (const auto& [column, expected] : c.fields) {
            EXPECT_EQ(run.record.value(QString::fromLatin1(column)).toString(), QString::fromUtf8(expected))
                << c.picture << " " << column;
        }
        // The side image is archived and named in the record.
        EXPECT_TRUE(QFile::exists(run.record.value(QStringLiteral("ONYUZ")).toString())) << c.picture;
        // The specimen passport expired in 2012; the card has no expiry date.
        EXPECT_EQ(run.record.value(QStringLiteral("suresi_dolmus")).toBool(),
                  QByteArray(c.picture).startsWith("passport"))
            << c.picture;
    }
}

TEST(HeadlessReading, UnreadablePictureIsReportedAndNothingIsSaved) {
    TempHome home;
    // Text bytes under a .jpg name make a file that exists but cannot be decoded as a picture.
    home.write(QStringLiteral("bozuk.jpg"), "not a picture");
    const HeadlessRun run = readHeadless(home, {home.file(QStringLiteral("bozuk.jpg"))});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("Resim okunamadı"))) << run.errors.toStdString();
    EXPECT_TRUE(run.record.isEmpty());
}

// A list with a file that is not there still reports the records the other files made, so a caller
// that retries the list does not save them twice; and a card back read after a passport is a record of
// its own, never a change of the passport's.
TEST(HeadlessReading, EverySavedRecordIsPrintedAndABackNeverJoinsAnotherDocument) {
    TempHome home;
    const HeadlessRun run = readHeadless(
        home, {fixture("passport_td3.png"), home.file(QStringLiteral("yok.png")), fixture("card_back.png")});
    // Exit code 1 together with two printed records shows that a missing file fails the run
    // without hiding the records the other pictures saved.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("yok.png"))) << run.errors.toStdString();
    ASSERT_EQ(run.records.size(), 2) << run.errors.toStdString();
    const QJsonObject& passport = run.records[0];
    const QJsonObject& back = run.records[1];
    EXPECT_EQ(passport.value(QStringLiteral("BELGETIPI")).toString(), QStringLiteral("PASAPORT"));
    EXPECT_TRUE(passport.value(QStringLiteral("ARKAYUZ")).toString().isEmpty());
    EXPECT_TRUE(passport.value(QStringLiteral("NKO_IL")).toString().isEmpty());
    // The back gets an id of its own instead of updating the passport's record.
    EXPECT_NE(back.value(QStringLiteral("KIMLIKID")), passport.value(QStringLiteral("KIMLIKID")));
    EXPECT_EQ(back.value(QStringLiteral("BELGETIPI")).toString(), QStringLiteral("NÜFUS CUZDANI"));
    EXPECT_FALSE(back.value(QStringLiteral("NKO_IL")).toString().isEmpty());
    EXPECT_TRUE(QFile::exists(back.value(QStringLiteral("ARKAYUZ")).toString()));
    EXPECT_TRUE(back.value(QStringLiteral("SOYADI")).toString().isEmpty());

    // A card's front and back still end in one record; the next guest's passport is a record of its own.
    TempHome card;
    // The order front, back, passport checks that a back joins the card read just before it, while
    // the following passport starts a new record.
    const HeadlessRun both = readHeadless(
        card, {fixture("card_front.png"), fixture("card_back.png"), fixture("passport_td3.png")});
    EXPECT_EQ(both.exitCode, 0) << both.errors.toStdString();
    ASSERT_EQ(both.records.size(), 2);
    EXPECT_EQ(both.record.value(QStringLiteral("SOYADI")).toString(), QStringLiteral("YILDIZ"));
    EXPECT_EQ(both.record.value(QStringLiteral("TCNO")).toString(), QStringLiteral("12345678950"));
    EXPECT_FALSE(both.record.value(QStringLiteral("NKO_IL")).toString().isEmpty());
    EXPECT_TRUE(QFile::exists(both.record.value(QStringLiteral("ARKAYUZ")).toString()));
    const QJsonObject& next = both.records[1];
    EXPECT_EQ(next.value(QStringLiteral("SOYADI")).toString(), QStringLiteral("ERIKSSON"));
    EXPECT_TRUE(next.value(QStringLiteral("TCNO")).toString().isEmpty());
    EXPECT_TRUE(next.value(QStringLiteral("ARKAYUZ")).toString().isEmpty());
    // Each record's front picture is archived under its own path.
    EXPECT_NE(next.value(QStringLiteral("ONYUZ")), both.record.value(QStringLiteral("ONYUZ")));
}

// A JPEG cut short is a broken file, not an empty record.
TEST(HeadlessReading, ATruncatedJpegIsABrokenFileAndNoRecord) {
    TempHome home;
    QImage page(QStringLiteral(VIZOR_SOURCE_DIR "/tests/fixtures/images/card_front.png"));
    ASSERT_FALSE(page.isNull());
    const QString whole = home.file(QStringLiteral("tam.jpg"));
    // Saves a whole JPEG at quality 90 first; the next lines keep only its first half, so the file
    // begins as a valid JPEG and then ends early.
    ASSERT_TRUE(page.save(whole, "JPG", 90));
    QFile file(whole);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    home.write(QStringLiteral("kesik.jpg"), file.read(file.size() / 2));
    const HeadlessRun run = readHeadless(home, {home.file(QStringLiteral("kesik.jpg"))});
    EXPECT_NE(run.exitCode, 0);
    // The message must name the file and the "(dosya bozuk)" reason; an empty record would be the
    // wrong outcome.
    EXPECT_TRUE(run.errors.contains(QStringLiteral("Resim okunamadı: ") +
                                    home.file(QStringLiteral("kesik.jpg")) +
                                    QStringLiteral(" (dosya bozuk)")))
        << run.errors.toStdString();
    EXPECT_TRUE(run.records.isEmpty());
}

// Every file and folder below home (home included) that others than the user may use, with its mode.
QStringList openToOthers(const QString& home) {
    QStringList open;
    QStringList paths{home};
    QDirIterator it(home, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        paths << it.next();
    }
    for (const QString& path : paths) {
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) == 0 && (info.st_mode & 077) != 0) {
            // The mode is printed in octal, with field width 0 and base 8.
            open << path + QStringLiteral(" %1").arg(info.st_mode & 0777, 0, 8);
        }
    }
    return open;
}

TEST(HeadlessReading, GuestFilesAreTheUsersOnlyAndTheReadingIsAudited) {
    // A first start in an empty folder, and an older installation whose files every account could read.
    for (const bool older : {false, true}) {
        TempHome home;
        if (older) {
            // The older case sets folders to 0755 and files to 0644, readable by every account, so
            // the run must also tighten modes it finds, not just the ones it creates.
            home.write(QStringLiteral("Vizor.Ini"), "[Common]\r\nTarih Ayiraci=.\r\n");
            home.write(QStringLiteral("Archive/kimlik1.jpg"), "jpeg");
            home.write(QStringLiteral("temp/LastOCRImage"), "jpeg");
            for (const char* name :
                 {"", "Vizor.Ini", "Archive", "Archive/kimlik1.jpg", "temp", "temp/LastOCRImage"}) {
                ::chmod(QFile::encodeName(home.file(QString::fromLatin1(name))).constData(),
                        QFileInfo(home.file(QString::fromLatin1(name))).isDir() ? 0755 : 0644);
            }
        }
        const HeadlessRun run = readHeadless(home, {fixture("card_front.png")});
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(openToOthers(home.path()), QStringList()) << (older ? "older installation" : "first start");
        EXPECT_TRUE(QFileInfo::exists(home.file(QStringLiteral("db/ZARODODADIVA.sqlite"))));
        // The reading's working picture is gone with its reading, an older run's leftover with the start.
        EXPECT_EQ(QDir(home.file(QStringLiteral("temp"))).entryList(QDir::Files), QStringList());

        // A named connection keeps this check apart from the default connection. Because the loop
        // runs twice, the name must be removed before the second addDatabase.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("audit"));
        db.setDatabaseName(home.file(QStringLiteral("db/ZARODODADIVA.sqlite")));
        ASSERT_TRUE(db.open());
        {
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(QStringLiteral("SELECT ISLEM, KIMLIKID, KULLANICI FROM KIMLIK_ISLEM")));
            // Exactly one audit row is expected: an "Okuma" entry for record 1, with a user name
            // filled in.
            ASSERT_TRUE(query.next());
            EXPECT_EQ(query.value(0).toString(), QStringLiteral("Okuma"));
            EXPECT_EQ(query.value(1).toInt(), 1);
            EXPECT_FALSE(query.value(2).toString().isEmpty());
            EXPECT_FALSE(query.next()) << "one reading, one row";
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("audit"));
    }
}

} // namespace
