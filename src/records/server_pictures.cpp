/*
 * Keeps the side pictures of server records in the KIMLIK_RESIM table. Every statement goes
 * through runOn, which binds values by position and turns a refused prepare or exec into an
 * EException. A picture is replaced by deleting the record side's row and then inserting the new
 * bytes. The name it is inserted under comes from UniquePictureName, whose host part and random
 * digits keep desks apart.
 */
#include "records/server_pictures.h"

#include "core/eexception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>

namespace {

// Values bind to the ? marks in list order, and the error text thrown is the driver's, so a caller
// gets either an executed query or an exception.
QSqlQuery runOn(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    QSqlQuery query(db);
    if (!query.prepare(sql)) {
        throw EException(query.lastError().text());
    }
    for (const QVariant& value : values) {
        query.addBindValue(value);
    }
    if (!query.exec()) {
        throw EException(query.lastError().text());
    }
    return query;
}

// The host's name as letters and digits only, short enough for the column.
QString deskName() {
    QString name;
    for (const QChar c : QSysInfo::machineHostName()) {
        // Only ASCII letters and digits survive, so the host name desk-01.local gives desk01local.
        if (c.isLetterOrNumber() && c.unicode() < 128) {
            name += c;
        }
    }
    // A host name with no ASCII letter or digit falls back to masa; a longer one is cut to its
    // first 24 characters.
    return name.isEmpty() ? QStringLiteral("masa") : name.left(24);
}

} // namespace

QString PictureTableStatement(DialectKind kind) {
    switch (kind) {
    case DialectKind::SQLite:
        return {};
    case DialectKind::PostgreSQL:
        return QStringLiteral(
            "CREATE TABLE KIMLIK_RESIM (KIMLIKID INTEGER NOT NULL, YUZ VARCHAR(10) NOT NULL, "
            "AD VARCHAR(255) NOT NULL PRIMARY KEY, RESIM BYTEA NOT NULL)");
    case DialectKind::SqlServer:
        return QStringLiteral("CREATE TABLE KIMLIK_RESIM (KIMLIKID INT NOT NULL, YUZ NVARCHAR(10) NOT NULL, "
                              "AD NVARCHAR(255) NOT NULL PRIMARY KEY, RESIM VARBINARY(MAX) NOT NULL)");
    }
    // Reached only for a kind outside the three handled cases.
    return {};
}

QString UniquePictureName(const QString& localPath) {
    // The system generator's 32-bit value is written as hex and zero-padded to eight digits, so
    // 255 gives 000000ff.
    const QString random =
        QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    // completeBaseName drops only the last suffix: C:/scans/guest.front.jpg on host PC-7 gives
    // guest.front-PC7-000000ff.jpg.
    return QFileInfo(localPath).completeBaseName().left(40) + u'-' + deskName() + u'-' + random +
           QStringLiteral(".jpg");
}

bool NamesDatabasePicture(const QString& stored) {
    // A path in a folder carries a slash, a backslash or a drive colon, as pics/x.jpg or C:x.jpg
    // do; a database name such as guest-PC7-000000ff.jpg carries none.
    return !stored.isEmpty() && !stored.contains(u'/') && !stored.contains(u'\\') && !stored.contains(u':');
}

QString FetchedPicturePath(const QString& programFolder, const QString& name) {
    return QDir(programFolder).filePath(QStringLiteral("temp/") + name);
}

QByteArray ReadDatabasePicture(const QSqlDatabase& db, const QString& name) {
    QSqlQuery query = runOn(db, QStringLiteral("SELECT RESIM FROM KIMLIK_RESIM WHERE AD=?"), {name});
    // Only the first row is read; AD is the table's primary key, so there is at most one.
    return query.next() ? query.value(0).toByteArray() : QByteArray();
}

void WriteDatabasePicture(const QSqlDatabase& db, qint64 id, const QString& side, const QString& name,
                          const QString& localPath) {
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) {
        throw EException(QStringLiteral("Resim okunamadı: ") + localPath);
    }
    // The file is read whole before the database is touched, so an unreadable file leaves the
    // stored picture as it was.
    const QByteArray bytes = file.readAll();
    // Clearing the record side first keeps one row per KIMLIKID and YUZ. AD is the key, so an
    // insert under a name already held raises EException.
    runOn(db, QStringLiteral("DELETE FROM KIMLIK_RESIM WHERE KIMLIKID=? AND YUZ=?"), {id, side});
    runOn(db, QStringLiteral("INSERT INTO KIMLIK_RESIM (KIMLIKID, YUZ, AD, RESIM) VALUES (?, ?, ?, ?)"),
          {id, side, name, bytes});
}

void RemoveDatabasePictures(const QSqlDatabase& db, qint64 id) {
    runOn(db, QStringLiteral("DELETE FROM KIMLIK_RESIM WHERE KIMLIKID=?"), {id});
}
