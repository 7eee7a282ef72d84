#include "support/temp_home.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct HeadlessRun {
    int exitCode = -1;
    QJsonObject record;
    QString errors;
};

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
    vizor.waitForFinished(240000);
    HeadlessRun run;
    run.exitCode = vizor.exitStatus() == QProcess::NormalExit ? vizor.exitCode() : -1;
    run.record = QJsonDocument::fromJson(vizor.readAllStandardOutput()).object();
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
        EXPECT_EQ(run.record.value(QStringLiteral("KIMLIKID")).toString(), QStringLiteral("1"));
        for (const auto& [column, expected] : c.fields) {
            EXPECT_EQ(run.record.value(QString::fromLatin1(column)).toString(), QString::fromUtf8(expected))
                << c.picture << " " << column;
        }
        // The side image is archived and named in the record.
        EXPECT_TRUE(QFile::exists(run.record.value(QStringLiteral("ONYUZ")).toString())) << c.picture;
    }
}

TEST(HeadlessReading, UnreadablePictureIsReportedAndNothingIsSaved) {
    TempHome home;
    home.write(QStringLiteral("bozuk.jpg"), "not a picture");
    const HeadlessRun run = readHeadless(home, {home.file(QStringLiteral("bozuk.jpg"))});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("Resim okunamadı"))) << run.errors.toStdString();
    EXPECT_TRUE(run.record.isEmpty());
}

} // namespace
