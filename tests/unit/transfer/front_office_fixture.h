#pragma once

#include "core/guest_record.h"
#include "records/records_backend.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

// The front office's tables as the program uses them, with a few reservations arriving today.
// Guests: KNO 1 (room 101, two guests without profiles), KNO 2 (room 205, a guest whose profile 500
// exists), KNO 3 (no room), KNO 4 (checked in), KNO 5 (arrives tomorrow). Program date: today.
inline const QStringList kFrontOfficeSchema = {
    QStringLiteral("DROP TABLE IF EXISTS RES, REZKISI, MISAFIR, SAYACLAR, PTARIH"),
    QStringLiteral("CREATE TABLE RES (KNO INTEGER PRIMARY KEY, ODANO VARCHAR(15), DURUM CHAR(1), "
                   "CITARIHI TIMESTAMP, COUTTARIHI TIMESTAMP, MADI1 VARCHAR(200))"),
    QStringLiteral("CREATE TABLE REZKISI (REZKISIID SERIAL PRIMARY KEY, KNO INTEGER, SIRA INTEGER, "
                   "AD VARCHAR(30), SOYAD VARCHAR(30), MID INTEGER)"),
    QStringLiteral(
        "CREATE TABLE MISAFIR (MID INTEGER PRIMARY KEY, KIMLIKON VARCHAR(100), KIMLIKARKA VARCHAR(100), "
        "AD VARCHAR(30), SOYAD VARCHAR(30), KIMLIKTURU VARCHAR(30), KIMLIKNO VARCHAR(30), VATNO VARCHAR(20), "
        "DOGUMTARIHI TIMESTAMP, UYRUK VARCHAR(30), TEL1 VARCHAR(30), EMAIL VARCHAR(60), BABAADI VARCHAR(30), "
        "DOGUMYERI VARCHAR(30), ANNEADI VARCHAR(30), MHALI VARCHAR(15), NKOIL VARCHAR(30), "
        "NKOILCE VARCHAR(30), NKOMAHALLE VARCHAR(60), NCILT VARCHAR(10), NAILESIRA VARCHAR(10), "
        "NSIRANO VARCHAR(10), ADRES1 VARCHAR(100), ADRES2 VARCHAR(100), ULKE VARCHAR(30), "
        "CINSIYETI VARCHAR(5))"),
    QStringLiteral("CREATE TABLE SAYACLAR (TABLENAME VARCHAR(30) PRIMARY KEY, SIRANO INTEGER)"),
    QStringLiteral("CREATE TABLE PTARIH (TARIH TIMESTAMP)"),
    QStringLiteral("INSERT INTO SAYACLAR VALUES ('MISAFIR', 1000)"),
    QStringLiteral("INSERT INTO PTARIH VALUES (CURRENT_DATE)"),
    QStringLiteral("INSERT INTO RES VALUES (1, '101', 'R', CURRENT_DATE, CURRENT_DATE + 3, ''), "
                   "(2, '205', 'R', CURRENT_DATE, CURRENT_DATE + 1, 'SMITH JOHN'), "
                   "(3, '', 'R', CURRENT_DATE, CURRENT_DATE + 2, ''), (4, '102', 'I', CURRENT_DATE, "
                   "CURRENT_DATE + 1, ''), "
                   "(5, '103', 'R', CURRENT_DATE + 1, CURRENT_DATE + 4, '')"),
    QStringLiteral(
        "INSERT INTO REZKISI (KNO, SIRA, AD, SOYAD, MID) VALUES (1, 1, 'AHMET', 'YILMAZ', NULL), "
        "(1, 2, 'ZEYNEP', 'YILMAZ', NULL), (2, 1, 'JOHN', 'SMITH', 500), (3, 1, 'ALİ', 'KAYA', NULL), "
        "(4, 1, 'VELİ', 'DEMİR', NULL), (5, 1, 'ESRA', 'AK', NULL)"),
    QStringLiteral("INSERT INTO MISAFIR (MID, AD, SOYAD, ADRES1, ADRES2, CINSIYETI) "
                   "VALUES (500, 'JOHN', 'SMITH', 'Old Street 1', '', 'E')"),
};

// Runs statements on the test server through its own connection.
inline void RunOnTestServer(const QStringList& statements) {
    const QString name = QStringLiteral("front-office-setup");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(PostgresServer::instance().socketFolder());
        db.setPort(5432);
        db.setDatabaseName(QStringLiteral("vizor"));
        db.setUserName(QStringLiteral("vizor"));
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        for (const QString& statement : statements) {
            QSqlQuery query(db);
            EXPECT_TRUE(query.exec(statement))
                << statement.toStdString() << ": " << query.lastError().text().toStdString();
        }
    }
    QSqlDatabase::removeDatabase(name);
}

// A KIMLIK row as the record store returns it: every value given, the rest null.
// A saved identity record (id 1) with the given column texts; a date-time value as the store reads it.
inline GuestRecord IdentityRecord(const QList<QPair<QString, QVariant>>& values) {
    GuestRecord record;
    record.setId(1);
    for (const auto& [column, value] : values) {
        record.setText(column, value.typeId() == QMetaType::QDateTime
                                   ? value.toDateTime().toString(QStringLiteral("dd.MM.yyyy"))
                                   : value.toString());
    }
    return record;
}