#pragma once

#include "records/sql_dialect.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

// The audit trail KIMLIK_ISLEM: who did what with which guest's record, from which computer. A
// change and its audit row are written in one transaction, so neither is ever there without the other.

inline const QString kAuditTable = QStringLiteral("KIMLIK_ISLEM");

enum class AuditAction { Read, Save, View, Print, Transfer, Delete, Restore, ImagesRemoved, Masked };

// The text stored in ISLEM.
QString AuditActionText(AuditAction action);
// Whether the action changes the record, so the other desks' lists must show it again.
bool ChangesRecord(AuditAction action);

// The operating-system user and the computer's name, as the audit rows carry them.
struct AuditIdentity {
    QString user;
    QString computer;
    static AuditIdentity current();
};

// The table with an index on its time, for this database.
QStringList AuditTableStatements(DialectKind kind);
inline const QString kAuditInsert = QStringLiteral(
    "INSERT INTO KIMLIK_ISLEM (ZAMAN, KULLANICI, BILGISAYAR, ISLEM, KIMLIKID) VALUES (?, ?, ?, ?, ?)");
QVariantList AuditValues(const AuditIdentity& who, AuditAction action, qint64 recordId,
                         const QDateTime& time = QDateTime::currentDateTime());

// The channel of PostgreSQL's NOTIFY that tells the other desks a record changed.
inline const QString kRecordsChangedChannel = QStringLiteral("kimlik_degisti");
// The change counter a desk on SQL Server polls: the last audit row of a change, with its bound values.
QString ChangeCounterQuery();
QVariantList ChangeCounterValues();

struct AuditEntry {
    QDateTime time;
    QString user;
    QString computer;
    QString action;
    qint64 recordId = 0;
};

// The rows of the days from..to (both whole days), newest first, at most limit of them. Throws
// EException when the table cannot be read.
QList<AuditEntry> ReadAuditTrail(const QSqlDatabase& db, const QDate& from, const QDate& to, int limit);
// Semicolon-separated (the Turkish spreadsheet's separator), with a header line, UTF-8 with a byte-order
// mark; a cell that a spreadsheet would take for a formula is quoted as text.
QByteArray AuditTrailCsv(const QList<AuditEntry>& entries);
