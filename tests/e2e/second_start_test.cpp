#include "support/temp_home.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// A running Vizor and a second start with a picture: the picture is read by the running one and ends
// as a saved record; the second start waits for that and ends cleanly.
TEST(SecondStart, HandsItsPictureToTheRunningVizorWhichSavesTheRecord) {
    TempHome home;
    home.write(QStringLiteral("Vizor.Ini"), "[Common]\nGlobal Key (Ins:0 CtrALtT:1 CtrW:2 CtrlS:3)=-1\n");
    QProcess first;
    first.start(QStringLiteral(VIZOR_BINARY), {QStringLiteral("--home"), home.path()});
    ASSERT_TRUE(first.waitForStarted());
    // The running instance takes hand-overs once its main window stands.
    const QString database = home.file(QStringLiteral("db/ZARODODADIVA.sqlite"));
    QElapsedTimer timer;
    timer.start();
    bool windowShown = false;
    while (!windowShown && timer.elapsed() < 120000) {
        QThread::msleep(300);
        windowShown =
            QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"),
                                                          QStringLiteral("Vizor V2.1.2")}) == 0;
    }
    ASSERT_TRUE(windowShown) << first.readAllStandardError().toStdString();

    QProcess second;
    second.start(QStringLiteral(VIZOR_BINARY),
                 {QStringLiteral("--home"), home.path(),
                  QStringLiteral(VIZOR_SOURCE_DIR "/tests/fixtures/images/card_front.png")});
    ASSERT_TRUE(second.waitForFinished(180000));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(database);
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

} // namespace
