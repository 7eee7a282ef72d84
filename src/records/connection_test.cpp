/*
 * Tests a connection string by opening the database it names and closing it again, and returns a
 * message for the operator either way. TryConnection first rejects strings that are too long,
 * cannot be unprotected, name Jet or are not recognised, and handles a missing SQLite file, all
 * without opening anything. Only then does openAndClose make a throwaway Qt connection with a time
 * limit and report where it connected or why it failed.
 */
#include "records/connection_test.h"

#include "config/app_settings.h"
#include "core/eexception.h"
#include "core/library_errors.h"
#include "records/connection_secret.h"
#include "records/connection_string.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUuid>

namespace {

QString placeOf(const ConnectionSpec& parsed) {
    if (parsed.isFile()) {
        return QDir::toNativeSeparators(parsed.dataSource);
    }
    QString place = parsed.host;
    if (parsed.port > 0) {
        place += u':' + QString::number(parsed.port);
    }
    // Host and port when there is a host, as in db1:5432/records. Otherwise only the database name
    // is shown, cut to 120 characters because for ODBC it holds the whole connection string.
    return place.isEmpty() ? parsed.databaseName.left(120) : place + u'/' + parsed.databaseName;
}

ConnectionTrial openAndClose(const ConnectionSpec& parsed, int connectSeconds) {
    // A fresh name for each trial, so it never replaces one of the program's own connections in
    // Qt's registry, and trials running side by side do not collide.
    const QString name = QStringLiteral("connection-trial-") + QUuid::createUuid().toString(QUuid::Id128);
    ConnectionTrial trial;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(parsed.qtDriver, name);
        db.setDatabaseName(parsed.databaseName);
        db.setHostName(parsed.host);
        db.setPort(parsed.port);
        db.setUserName(parsed.user);
        db.setPassword(parsed.password);
        // The one limit serves both for connecting and for each statement.
        QString options = ConnectionTimeoutOptions(parsed, connectSeconds, connectSeconds);
        if (parsed.kind == DatabaseKind::SQLite) {
            // SQLite replaces its busy timeout with a read-only open, so a trial never creates or
            // changes the file.
            options = QStringLiteral("QSQLITE_OPEN_READONLY");
        }
        db.setConnectOptions(options);
        trial.connected = db.open();
        // Passwords quoted in the driver's error are masked, and the text is cut to 500
        // characters.
        trial.message =
            trial.connected
                ? QStringLiteral("Bağlantı başarılı: ") + placeOf(parsed)
                : QStringLiteral("Bağlanılamadı: ") + placeOf(parsed) + u'\n' +
                      WithLibraryErrorCause(MaskConnectionPasswords(db.lastError().text().trimmed()))
                          .left(500);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return trial;
}

} // namespace

ConnectionTrial TryConnection(const QString& connectionString, const QString& programFolder,
                              int connectSeconds, const QString& keyFile) {
    if (connectionString.size() > kMaxConnectionStringLength) {
        return {false, QStringLiteral("Bağlantı cümlesi çok uzun.")};
    }
    QString clear;
    try {
        // A protected password that does not open with keyFile ends the trial with the exception's
        // text.
        clear = UnprotectConnectionPasswords(connectionString, keyFile);
    } catch (const EException& error) {
        return {false, error.text()};
    }
    const ConnectionSpec parsed = ParseConnectionString(clear, programFolder);
    if (parsed.kind == DatabaseKind::Jet) {
        return {false, QStringLiteral("Access (Jet) veritabanı bu sistemde açılamaz.")};
    }
    if (parsed.kind == DatabaseKind::Unknown || parsed.qtDriver.isEmpty()) {
        return {false, QStringLiteral("Bağlantı cümlesi tanınmadı: ") + ConnectionStringForMessage(clear)};
    }
    if (parsed.kind == DatabaseKind::SQLite && !QFileInfo::exists(parsed.dataSource)) {
        // The program makes a missing file in its own folder when it opens it; a trial must not.
        if (LiesInProgramFolder(parsed.dataSource, programFolder)) {
            return {true,
                    QStringLiteral("Veritabanı dosyası ilk açılışta oluşturulacak: ") + placeOf(parsed)};
        }
        return {false, QStringLiteral("Veritabanı dosyası bulunamadı: ") + placeOf(parsed)};
    }
    return openAndClose(parsed, connectSeconds);
}
