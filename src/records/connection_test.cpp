#include "records/connection_test.h"

#include "config/app_settings.h"
#include "core/eexception.h"
#include "records/connection_secret.h"
#include "records/connection_string.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUuid>

namespace {

QString placeOf(const ConnectionSpec& spec) {
    if (spec.isFile()) {
        return QDir::toNativeSeparators(spec.dataSource);
    }
    QString place = spec.host;
    if (spec.port > 0) {
        place += u':' + QString::number(spec.port);
    }
    return place.isEmpty() ? spec.databaseName.left(120) : place + u'/' + spec.databaseName;
}

ConnectionTrial openAndClose(const ConnectionSpec& spec, int connectSeconds) {
    const QString name = QStringLiteral("connection-trial-") + QUuid::createUuid().toString(QUuid::Id128);
    ConnectionTrial trial;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(spec.qtDriver, name);
        db.setDatabaseName(spec.databaseName);
        db.setHostName(spec.host);
        db.setPort(spec.port);
        db.setUserName(spec.user);
        db.setPassword(spec.password);
        QString options = ConnectionTimeoutOptions(spec, connectSeconds, connectSeconds);
        if (spec.kind == DatabaseKind::SQLite) {
            options = QStringLiteral("QSQLITE_OPEN_READONLY");
        }
        db.setConnectOptions(options);
        trial.connected = db.open();
        trial.message = trial.connected
                            ? QStringLiteral("Bağlantı başarılı: ") + placeOf(spec)
                            : QStringLiteral("Bağlanılamadı: ") + placeOf(spec) + u'\n' +
                                  MaskPassword(db.lastError().text().trimmed(), spec.password).left(500);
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
        clear = UnprotectConnectionPasswords(connectionString, keyFile);
    } catch (const EException& error) {
        return {false, error.text()};
    }
    const ConnectionSpec spec = ParseConnectionString(clear, programFolder);
    if (spec.kind == DatabaseKind::Jet) {
        return {false, QStringLiteral("Access (Jet) veritabanı bu sistemde açılamaz.")};
    }
    if (spec.kind == DatabaseKind::Unknown || spec.qtDriver.isEmpty()) {
        return {false, QStringLiteral("Bağlantı cümlesi tanınmadı: ") + ConnectionStringForMessage(clear)};
    }
    if (spec.kind == DatabaseKind::SQLite && !QFileInfo::exists(spec.dataSource)) {
        // The program makes a missing file in its own folder when it opens it; a trial must not.
        if (LiesInProgramFolder(spec.dataSource, programFolder)) {
            return {true, QStringLiteral("Veritabanı dosyası ilk açılışta oluşturulacak: ") + placeOf(spec)};
        }
        return {false, QStringLiteral("Veritabanı dosyası bulunamadı: ") + placeOf(spec)};
    }
    return openAndClose(spec, connectSeconds);
}
