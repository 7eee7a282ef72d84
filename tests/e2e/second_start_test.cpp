#include "support/temp_home.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// A running Vizor and a second start with a picture: the picture is read by the running one and ends
// as a saved record; the second start waits for that and ends cleanly.
// Starts Vizor with its window on the test's display and waits until the window stands.
bool startRunningVizor(QProcess& first, const TempHome& home) {
    home.write(QStringLiteral("Vizor.Ini"), "[Common]\nGlobal Key (Ins:0 CtrALtT:1 CtrW:2 CtrlS:3)=-1\n");
    first.start(QStringLiteral(VIZOR_BINARY), {QStringLiteral("--home"), home.path()});
    if (!first.waitForStarted()) {
        return false;
    }
    // The running instance takes hand-overs once its main window stands.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 120000) {
        QThread::msleep(300);
        if (QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"),
                                                          QStringLiteral("Vizor V2.1.2")}) == 0) {
            return true;
        }
    }
    return false;
}

struct SecondStart {
    int exitCode = -1;
    QString errors;
};

SecondStart handOver(const TempHome& home, const QString& picture, const QString& workingFolder = {},
                     const QString& display = {}) {
    QProcess second;
    second.setWorkingDirectory(workingFolder);
    if (!display.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        second.setProcessEnvironment(env);
    }
    second.start(QStringLiteral(VIZOR_BINARY), {QStringLiteral("--home"), home.path(), picture});
    second.waitForFinished(180000);
    return {second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1,
            QString::fromLocal8Bit(second.readAllStandardError())};
}

QStringList savedSurnames(const TempHome& home) {
    QStringList surnames;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(home.file(QStringLiteral("db/ZARODODADIVA.sqlite")));
        if (db.open()) {
            QSqlQuery query(
                QStringLiteral("SELECT SOYADI, ADI, TCNO, BELGETIPI FROM KIMLIK ORDER BY KIMLIKID"), db);
            while (query.next()) {
                surnames << query.value(0).toString();
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return surnames;
}

const QString kFixtures = QStringLiteral(VIZOR_SOURCE_DIR "/tests/fixtures/images/");

// A running Vizor and a second start with a picture: the picture is read by the running one and ends
// as a saved record; the second start waits for that and ends cleanly. The second start names the
// same screen otherwise (":N.0" for ":N") and still meets the running Vizor of its program folder.
TEST(SecondStart, HandsItsPictureToTheRunningVizorWhichSavesTheRecord) {
    TempHome home;
    QProcess first;
    ASSERT_TRUE(startRunningVizor(first, home)) << first.readAllStandardError().toStdString();

    const SecondStart second = handOver(home, kFixtures + QStringLiteral("card_front.png"), {},
                                        qEnvironmentVariable("DISPLAY") + QStringLiteral(".0"));
    EXPECT_EQ(second.exitCode, 0) << second.errors.toStdString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(home.file(QStringLiteral("db/ZARODODADIVA.sqlite")));
        ASSERT_TRUE(db.open());
        QSqlQuery query(QStringLiteral("SELECT SOYADI, ADI, TCNO, BELGETIPI FROM KIMLIK"), db);
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toString(), QStringLiteral("YILDIZ"));
        EXPECT_EQ(query.value(1).toString(), QStringLiteral("AYŞE"));
        EXPECT_EQ(query.value(2).toString(), QStringLiteral("12345678950"));
        EXPECT_EQ(query.value(3).toString(), QStringLiteral("NÜFUS CUZDANI"));
        EXPECT_FALSE(query.next());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    first.kill();
    first.waitForFinished();
}

// Callers stopped before the running Vizor answers (Ctrl+C, a time-out) leave it running and
// answering; a relative path is the caller's; a picture that is not there is said, not dropped.
TEST(SecondStart, SurvivesStoppedCallersAndReportsWhatItCouldNotRead) {
    TempHome home;
    QProcess first;
    ASSERT_TRUE(startRunningVizor(first, home)) << first.readAllStandardError().toStdString();

    // Each caller is stopped while the running Vizor recognises its picture: the working image it
    // writes as the reading begins tells when.
    const QString workingImage = home.file(QStringLiteral("temp/LastOCRImage"));
    for (int i = 0; i < 3; ++i) {
        const QDateTime before = QFileInfo(workingImage).lastModified();
        QProcess caller;
        caller.start(QStringLiteral(VIZOR_BINARY),
                     {QStringLiteral("--home"), home.path(), kFixtures + QStringLiteral("passport_td3.png")});
        ASSERT_TRUE(caller.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        while (QFileInfo(workingImage).lastModified() == before && waited.elapsed() < 60000) {
            QThread::msleep(10);
        }
        caller.kill();
        caller.waitForFinished();
    }

    const SecondStart relative = handOver(home, QStringLiteral("card_front.png"), kFixtures);
    EXPECT_EQ(relative.exitCode, 0) << relative.errors.toStdString();
    ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();
    EXPECT_TRUE(savedSurnames(home).contains(QStringLiteral("YILDIZ")))
        << savedSurnames(home).join(u',').toStdString();

    const SecondStart missing = handOver(home, QStringLiteral("yok.png"), home.path());
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_TRUE(missing.errors.contains(home.file(QStringLiteral("yok.png"))))
        << missing.errors.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
}

} // namespace
