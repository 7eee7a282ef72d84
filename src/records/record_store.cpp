/*
 * RecordStore keeps one named Qt SQL connection to the KIMLIK table, chosen from a connection
 * string in the main settings. Each save becomes an inserted or updated row, written in the same
 * transaction as an audit row. connectDatabase reads the setting; connectionProblem parses and
 * checks it into connectionSpec_; openConnection opens the driver, picks the SQL dialect and
 * creates missing tables. openRecords then checks the table's columns, adding missing ones, and
 * reopenRecords moves the current id to the newest listed row. save builds RowValues through
 * columnValues and columnValue, then writes them in writeRow under writeSaving, which retries once
 * after a lost server connection. Changes made at other desks arrive as PostgreSQL notifications
 * or through a one-second poll, and a 200 ms single-shot timer merges them into changedElsewhere.
 */
#include "records/record_store.h"

#include "config/app_settings.h"
#include "config/secret_box.h"
#include "config/settings.h"
#include "core/date_rules.h"
#include "core/edit_names.h"
#include "core/eexception.h"
#include "core/field_table.h"
#include "core/guest_record.h"
#include "core/kimlik_columns.h"
#include "core/library_errors.h"
#include "core/picture_paths.h"
#include "records/connection_secret.h"
#include "records/server_pictures.h"
#include "records/sqlite_functions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QUuid>

namespace {

// Section and key in the main settings file that hold the connection string; the two timeout keys
// below are read from the same section.
const QString kSection = QStringLiteral("Kimlik Veritabani");
const QString kKey = QStringLiteral("Connection String");

// Read through timeoutSeconds: a missing, non-numeric or non-positive value falls back to 5
// seconds for connecting and 15 seconds for statements.
const QString kConnectTimeoutKey = QStringLiteral("Bağlantı Zaman Aşımı (sn)");
const QString kStatementTimeoutKey = QStringLiteral("Sorgu Zaman Aşımı (sn)");

// The columns that hold the paths of the two side pictures.
const QStringList kPictureColumns{QStringLiteral("ONYUZ"), QStringLiteral("ARKAYUZ")};

// The name a message gives a field: the caption the operator reads beside the edit.
QString fieldCaption(const QString& column) {
    // FindLabelledEdit may find no edit for the column; then, or when the trimmed caption is
    // shorter than two characters, the column name itself names the field.
    const FieldInfo* info = FindLabelledEdit(EditOfColumn(column));
    const QString caption = info != nullptr ? info->caption.trimmed() : QString();
    return caption.size() > 1 ? caption : column;
}

// Gives the stored value as text so columnValue can compare it with the form's text: null gives an
// empty string, date-time columns go through DateTextOfValue to match the form's date text, and
// any other value is trimmed.
QString storedText(const KimlikColumn& column, const QVariant& value) {
    if (value.isNull()) {
        return {};
    }
    return column.type == ColumnType::DateTime ? DateTextOfValue(value) : value.toString().trimmed();
}

// The record's columns in the order the form shows them, then those no edit shows in the table's order:
// the notes of one save read from the top of the window down.
QStringList SavedColumnOrder(const GuestRecord& record) {
    QStringList order;
    // Edits whose name maps to no column, or whose column the record does not carry, add nothing
    // here.
    for (const QString& edit : EditCreationOrder()) {
        const QString column = ColumnOfEditName(edit);
        if (!column.isEmpty() && record.texts().contains(column)) {
            order << column;
        }
    }
    for (const KimlikColumn& column : KimlikColumns()) {
        // The check on order keeps a column that an edit already placed from being listed twice.
        if (record.texts().contains(column.name) && !order.contains(column.name)) {
            order << column.name;
        }
    }
    return order;
}

} // namespace

// Each store registers under a fresh UUID-based connection name, so two stores in one process
// never share a QSqlDatabase entry; identity_ is taken once here and goes into every audit row.
RecordStore::RecordStore(const Settings& settings, QString programFolder, QObject* parent)
    : QObject(parent), settings_(settings), programFolder_(std::move(programFolder)),
      connectionName_(QStringLiteral("kimlik-") + QUuid::createUuid().toString(QUuid::WithoutBraces)),
      identity_(AuditIdentity::current()) {
    // A burst of changes at another desk (a retention batch) reads the list once.
    changeSeen_.setSingleShot(true);
    // Each start() restarts the 200 ms wait, so changes reported closer together than that give a
    // single changedElsewhere.
    changeSeen_.setInterval(200);
    connect(&changeSeen_, &QTimer::timeout, this, &RecordStore::changedElsewhere);
    // Only subscribeToOtherDesks starts this timer, and only when no notification channel can be
    // used.
    pollTimer_.setInterval(1000);
    connect(&pollTimer_, &QTimer::timeout, this, &RecordStore::pollChangeCounter);
}

// The connection is closed before its name is unregistered.
RecordStore::~RecordStore() {
    disconnectDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
}

QSqlDatabase RecordStore::database() const {
    // false looks the connection up without opening it; an unregistered name gives an invalid
    // handle, which reports as not open.
    return QSqlDatabase::database(connectionName_, false);
}

QString RecordStore::connectionString() const {
    return connectionString_;
}

bool RecordStore::isConnected() const {
    return database().isOpen();
}

// Only closes: the registration stays so openConnection can reuse it with the same name.
void RecordStore::disconnectDatabase() {
    if (QSqlDatabase::contains(connectionName_)) {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        db.close();
    }
}

QString RecordStore::errorText(const QString& driverText) const {
    // Trims the driver text, masks any passwords in connection strings it quotes, then adds the
    // library-error cause.
    return WithLibraryErrorCause(MaskConnectionPasswords(driverText.trimmed()));
}

// A file database names its path. A server names host and port, or the masked connection string
// when no host was parsed, cut to 200 characters. The driver's text follows on a new line, cut to
// 500 characters.
QString RecordStore::openFailure(const QString& driverText) const {
    QString what;
    if (connectionSpec_.isFile()) {
        what = QStringLiteral("Kimlik veritabanı dosyası açılamadı: ") +
               QDir::toNativeSeparators(connectionSpec_.dataSource) +
               QStringLiteral(" (klasör yazılamaz veya dosya bozuk olabilir).");
    } else {
        QString server = connectionSpec_.host;
        if (server.isEmpty()) {
            server = ConnectionStringForMessage(connectionString_);
        } else if (connectionSpec_.port > 0) {
            // Only a positive port is appended: host "db1" with port 5432 gives "db1:5432", and
            // with port 0 gives "db1".
            server += u':' + QString::number(connectionSpec_.port);
        }
        what = QStringLiteral("Kimlik veritabanı sunucusuna bağlanılamadı: ") + server.left(200) + u'.';
    }
    return what + u'\n' + errorText(driverText).left(500);
}

QString RecordStore::connectionSetting() const {
    // DefaultConnectionString is used when the key is absent from the settings.
    const QString stored = settings_.ReadSetting(kMainSettings, kSection, kKey, DefaultConnectionString());
    try {
        // "Temel Ayarlar" stores a server password protected for the user.
        return UnprotectConnectionPasswords(stored, DefaultSecretKeyFile());
    } catch (const EException&) {
        // Another user's protected password: the server refuses it and the message says so.
        return stored;
    }
}

QString RecordStore::connectionProblem() {
    // The first string points the operator to the settings file and key. The empty-list sentence
    // is appended to every problem except an unrecognised string.
    const QString settingsFile = QDir::toNativeSeparators(settings_.resolve(kMainSettings));
    const QString fixIt = QStringLiteral("\n") + settingsFile +
                          QStringLiteral(" dosyasında [Kimlik Veritabani] \"Connection String\" ayarını "
                                         "düzeltiniz.");
    const QString opensEmpty = QStringLiteral(" Kayıt listesi boş açılıyor.");
    // An over-long string is refused before parsing, and connectionSpec_ is reset so no earlier
    // spec stays in use.
    if (connectionString_.size() > kMaxConnectionStringLength) {
        connectionSpec_ = ConnectionSpec();
        return QStringLiteral("Kimlik veritabanı bağlantı cümlesi çok uzun (%1 karakter; en çok %2): ")
                   .arg(connectionString_.size())
                   .arg(kMaxConnectionStringLength) +
               ConnectionStringForMessage(connectionString_) + fixIt + opensEmpty;
    }
    // programFolder_ is passed to the parser along with the string; the checks below read only the
    // parsed spec.
    connectionSpec_ = ParseConnectionString(connectionString_, programFolder_);
    if (connectionSpec_.kind == DatabaseKind::Jet) {
        return QStringLiteral("Access (Jet) veritabanı bu sistemde açılamaz: ") +
               QDir::toNativeSeparators(connectionSpec_.dataSource) + fixIt + opensEmpty;
    }
    if (connectionSpec_.kind == DatabaseKind::Unknown ||
        (connectionSpec_.kind == DatabaseKind::SQLite && connectionSpec_.dataSource.isEmpty())) {
        return QStringLiteral("Kimlik veritabanı bağlantı cümlesi tanınmadı: ") +
               ConnectionStringForMessage(connectionString_) + fixIt;
    }
    // Server databases need no file checks; an empty result means there is no problem.
    if (connectionSpec_.kind != DatabaseKind::SQLite) {
        return {};
    }
    // A database file of the site's choice outside the program folder that is gone (a moved
    // installation, an unplugged disk) is reported: a new empty one there would hide the records.
    if (!QFileInfo::exists(connectionSpec_.dataSource) &&
        (connectionSpec_.readOnly || !LiesInProgramFolder(connectionSpec_.dataSource, programFolder_))) {
        return QStringLiteral("Kimlik veritabanı dosyası bulunamadı: ") +
               QDir::toNativeSeparators(connectionSpec_.dataSource) + fixIt + opensEmpty;
    }
    // The folder of a writable file is created so SQLite can make the file there on open; a file
    // missing inside the program folder is thus created new and empty.
    if (!connectionSpec_.readOnly) {
        QDir().mkpath(QFileInfo(connectionSpec_.dataSource).absolutePath());
    }
    return {};
}

ConnectOutcome RecordStore::openConnection() {
    // Reuses the registration left by an earlier connect; otherwise one is added with the parsed
    // driver.
    QSqlDatabase db = QSqlDatabase::contains(connectionName_)
                          ? QSqlDatabase::database(connectionName_, false)
                          : QSqlDatabase::addDatabase(connectionSpec_.qtDriver, connectionName_);
    // When the setting now names another driver, the old entry is dropped. db is reset first so no
    // handle to it remains while removeDatabase runs.
    if (db.driverName() != connectionSpec_.qtDriver) {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName_);
        db = QSqlDatabase::addDatabase(connectionSpec_.qtDriver, connectionName_);
    }
    db.setDatabaseName(connectionSpec_.databaseName);
    db.setHostName(connectionSpec_.host);
    db.setPort(connectionSpec_.port);
    db.setUserName(connectionSpec_.user);
    db.setPassword(connectionSpec_.password);
    // Timeouts come from the settings (5 and 15 seconds by default) and ConnectionTimeoutOptions
    // turns them into driver options.
    db.setConnectOptions(ConnectionTimeoutOptions(connectionSpec_, timeoutSeconds(kConnectTimeoutKey, 5),
                                                  timeoutSeconds(kStatementTimeoutKey, 15)));
    // An outcome with an empty error counts as connected; a failed open carries only the message
    // built by openFailure.
    if (!db.open()) {
        return {openFailure(db.lastError().text())};
    }
    // The dialect must be set before the tables are created, because the create, index and picture
    // statements come from it.
    chooseDialect(db);
    try {
        createTableIfMissing();
        subscribeToOtherDesks();
    } catch (const EException& e) {
        // A file SQLite opened but cannot read (a read-only folder keeps it from its log files) is named.
        db.close();
        // For server databases the raw error text is passed on unchanged.
        return {connectionSpec_.isFile() ? openFailure(e.text()) : e.text()};
    }
    return {};
}

void RecordStore::chooseDialect(QSqlDatabase& db) {
    // Only SQLite gets the extra functions, registered on this connection, and write-ahead logging
    // unless it is read-only.
    if (connectionSpec_.kind == DatabaseKind::SQLite) {
        dialect_ = SqlDialect(DialectKind::SQLite);
        RegisterSqliteFunctions(db);
        if (!connectionSpec_.readOnly) {
            // Write-ahead logging: one flush per saved record instead of several, and other
            // programs may read the file while the desk writes it.
            QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        }
    } else if (connectionSpec_.kind == DatabaseKind::PostgreSQL ||
               db.driver()->dbmsType() == QSqlDriver::PostgreSQL) {
        // An ODBC string may lead to PostgreSQL as well: the statements follow the server reached.
        dialect_ = SqlDialect(DialectKind::PostgreSQL);
    } else {
        // Any other server, such as an ODBC string leading elsewhere, gets SQL Server statements.
        dialect_ = SqlDialect(DialectKind::SqlServer);
    }
}

ConnectOutcome RecordStore::connectDatabase() {
    // The setting is read again on every connect, so an edited connection string takes effect
    // without restarting.
    connectionString_ = connectionSetting();
    if (QString problem = connectionProblem(); !problem.isEmpty()) {
        return {problem};
    }
    return openConnection();
}

// "0", "-3" or "abc" all give the fallback; "30" gives 30.
int RecordStore::timeoutSeconds(const QString& key, int fallback) const {
    bool ok = false;
    const int value =
        settings_.ReadSetting(kMainSettings, kSection, key, QString::number(fallback)).toInt(&ok);
    return ok && value > 0 ? value : fallback;
}

// Throttles reconnecting. After a failure, calls with the same connection string return false
// without a new notice until the connect timeout (5 seconds by default) has passed; a changed
// string is tried at once.
bool RecordStore::ensureConnected() {
    if (isConnected()) {
        return true;
    }
    const QString wanted = connectionSetting();
    if (sinceFailedConnect_.isValid() && wanted == failedConnectionString_ &&
        !sinceFailedConnect_.hasExpired(timeoutSeconds(kConnectTimeoutKey, 5) * qint64(1000))) {
        return false;
    }
    const ConnectOutcome outcome = connectDatabase();
    if (outcome.connected()) {
        sinceFailedConnect_.invalidate();
        return true;
    }
    // One error notice per failed attempt; the failure time and the string start the quiet period.
    Q_EMIT notice(RecordNotice::error(outcome.error));
    failedConnectionString_ = wanted;
    sinceFailedConnect_.start();
    return false;
}

void RecordStore::createTableIfMissing() {
    // A read-only connection creates nothing, so a missing table makes tryOpen fail later.
    if (connectionSpec_.readOnly) {
        return;
    }
    const QSqlDatabase db = database();
    bool exists = false;
    // Table names are compared without case, since drivers report them in different cases.
    for (const QString& table : db.tables()) {
        exists = exists || table.compare(kKimlikTable, Qt::CaseInsensitive) == 0;
    }
    if (!exists) {
        exec(dialect_.createTableStatement());
    }
    // Each of the next two checks reads the table list afresh from the server.
    createAuditTableIfMissing(db.tables());
    createPictureTableIfMissing(db.tables());
    // Each index statement runs on its own, so a refused one does not stop the rest.
    for (const QString& statement : dialect_.indexStatements()) {
        try {
            exec(statement);
        } catch (const EException&) {
            // Without the right to create an index the list is slower, nothing else.
        }
    }
    if (dialect_.kind() == DialectKind::SQLite) {
        refreshSqliteStatistics();
    }
}

void RecordStore::refreshSqliteStatistics() {
    // Without statistics SQLite takes the deleted-mark index for selective and walks it for every
    // list query. Sampled statistics mislead it the same way, so the table is measured in full, but
    // only when it has doubled since the last measurement or a list index is new.
    qint64 measured = -1;
    qint64 size = 0;
    // The stat text of sqlite_stat1 begins with the table's row count; measured stays -1 when that
    // index has no row.
    try {
        QSqlQuery stat = exec(QStringLiteral("SELECT stat FROM sqlite_stat1 WHERE tbl='KIMLIK' AND idx=?"),
                              {QStringLiteral("KIMLIK_SOYADI") + kListIndexSuffix});
        if (stat.next()) {
            measured = stat.value(0).toString().section(u' ', 0, 0).toLongLong();
        }
    } catch (const EException&) {
        // no statistics table yet
    }
    try {
        QSqlQuery max = exec(QStringLiteral("SELECT MAX(KIMLIKID) FROM KIMLIK"));
        size = max.next() ? max.value(0).toLongLong() : 0;
        // MAX(KIMLIKID) stands for the size. With 10000 rows measured, ANALYZE runs again only
        // once the largest id passes 21000; when there is no stat row yet it always runs.
        if (measured < 0 || size > 2 * measured + 1000) {
            exec(QStringLiteral("ANALYZE KIMLIK"));
        }
    } catch (const EException&) {
        // a busy file: measured at a later start
    }
}

// Values bind in order to the "?" marks. Every failure, whether in prepare or in exec, is thrown
// as an EException carrying the masked driver text. Forward-only suits callers that read each
// result once.
QSqlQuery RecordStore::exec(const QString& sql, const QVariantList& values) const {
    QSqlQuery query(database());
    query.setForwardOnly(true);
    bool ok = false;
    if (values.isEmpty()) {
        // PostgreSQL cannot prepare table changes; a statement without values needs no preparing.
        ok = query.exec(sql);
    } else if (query.prepare(sql)) {
        for (const QVariant& value : values) {
            query.addBindValue(value);
        }
        ok = query.exec();
    }
    if (!ok) {
        throw EException(errorText(query.lastError().text()));
    }
    return query;
}

// "WHERE 1=0" returns no rows but still yields the field list. Names are upper-cased so they match
// the column names used throughout; ok must point to a bool and reports whether the select worked.
QStringList RecordStore::tableColumns(const QString& table, bool* ok, QHash<QString, int>* sizes) const {
    QStringList columns;
    try {
        const QSqlRecord record =
            exec(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 1=0")).record();
        for (int i = 0; i < record.count(); ++i) {
            columns << record.fieldName(i).toUpper();
            // A driver that reports no length leaves the column out of sizes, and textSize then
            // uses the declared size.
            if (sizes != nullptr && record.field(i).length() > 0) {
                sizes->insert(columns.last(), record.field(i).length());
            }
        }
        *ok = true;
    } catch (const EException&) {
        *ok = false;
    }
    return columns;
}

// Uses the table's real size when it is known, and the column's declared size otherwise.
int RecordStore::textSize(const KimlikColumn& column) const {
    return columnSizes_.value(column.name, column.size);
}

// Returns the first column of the first row, or an invalid QVariant when there is no row. The rest
// is stepped to the end so the statement completes, and an error that appears while stepping is
// still thrown.
QVariant RecordStore::execCompleted(const QString& sql, const QVariantList& values) const {
    QSqlQuery query = exec(sql, values);
    QVariant first;
    if (query.next()) {
        first = query.value(0);
        while (query.next()) {
        }
    }
    if (query.lastError().isValid()) {
        throw EException(errorText(query.lastError().text()));
    }
    return first;
}

// Only a server error is retried, and only once. If the server still answers, the statement itself
// failed and the error is rethrown; otherwise the connection is rebuilt and all steps run again in
// a new transaction. A second failure propagates.
void RecordStore::writeSaving(const std::function<void()>& steps) {
    try {
        inTransaction(steps);
        return;
    } catch (const EException&) {
        // A statement the server refused is not repeated; one whose connection was lost is, once.
        if (connectionSpec_.isFile() || serverAnswers()) {
            throw;
        }
    }
    reconnectIfDropped();
    inTransaction(steps);
}

// Steps report failure by throwing; any exception rolls back and is rethrown. When commit fails,
// its error text is kept before rollback, which would overwrite lastError.
void RecordStore::inTransaction(const std::function<void()>& steps) {
    QSqlDatabase db = database();
    if (!db.transaction()) {
        throw EException(errorText(db.lastError().text()));
    }
    try {
        steps();
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit()) {
        const QString text = db.lastError().text();
        db.rollback();
        throw EException(errorText(text));
    }
}

// Runs inside the caller's transaction, so the audit row and the PostgreSQL notification stand or
// fall with the change itself.
void RecordStore::writeAudit(AuditAction action, qint64 id) {
    execCompleted(kAuditInsert, AuditValues(identity_, action, id));
    if (dialect_.kind() == DialectKind::PostgreSQL && ChangesRecord(action)) {
        // Delivered to the listening desks at commit, never for a change rolled back.
        execCompleted(QStringLiteral("SELECT pg_notify(?, ?)"),
                      {kRecordsChangedChannel, QString::number(id)});
    }
}

void RecordStore::logAction(AuditAction action, qint64 id) {
    // Nothing is logged, without any message, for a negative id, a missing connection or a
    // read-only database.
    if (id < 0 || !isConnected() || connectionSpec_.readOnly) {
        return;
    }
    inTransaction([&] { writeAudit(action, id); });
}

// Stops as soon as a table with the audit name is found, in any case. Otherwise the creation
// statements run in one transaction, and a failure is raised, which openConnection turns into its
// outcome.
void RecordStore::createAuditTableIfMissing(const QStringList& tables) {
    for (const QString& table : tables) {
        if (table.compare(kAuditTable, Qt::CaseInsensitive) == 0) {
            return;
        }
    }
    // Both statements or neither: a table without its index would make the date filter slow for ever.
    try {
        inTransaction([this] {
            for (const QString& statement : AuditTableStatements(dialect_.kind())) {
                exec(statement);
            }
        });
    } catch (const EException& e) {
        RaiseError(QStringLiteral("İşlem kayıtları tablosu KIMLIK_ISLEM oluşturulamadı; kayıtlar bu tablo "
                                  "olmadan yazılmaz.\n") +
                   e.text());
    }
}

// watching_ stays set, so every later openConnection subscribes again.
void RecordStore::watchOtherDesks() {
    watching_ = true;
    subscribeToOtherDesks();
}

void RecordStore::subscribeToOtherDesks() {
    // Polling stops first, so a switch to notifications or a lost connection never leaves two
    // sources running; file databases are never watched.
    pollTimer_.stop();
    if (!watching_ || !dialect_.isServer() || !isConnected()) {
        return;
    }
    QSqlDriver* driver = database().driver();
    // Notifications are used when the channel is already subscribed or the subscription succeeds;
    // otherwise the code falls through to polling.
    if (dialect_.kind() == DialectKind::PostgreSQL &&
        (driver->subscribedToNotifications().contains(kRecordsChangedChannel) ||
         driver->subscribeToNotification(kRecordsChangedChannel))) {
        // Only notifications from other connections count; this desk's own pg_notify after a save
        // is ignored.
        connect(driver, &QSqlDriver::notification, this,
                [this](const QString& name, QSqlDriver::NotificationSource source, const QVariant&) {
                    if (name == kRecordsChangedChannel && source == QSqlDriver::OtherSource) {
                        changeSeen_.start();
                    }
                });
        return;
    }
    // Clearing the last counter lets the first poll record a baseline without reporting a change.
    lastChangeCounter_ = QVariant();
    pollChangeCounter();
    pollTimer_.start();
}

void RecordStore::pollChangeCounter() {
    QVariant counter;
    try {
        counter = execCompleted(ChangeCounterQuery(), ChangeCounterValues());
    } catch (const EException&) {
        return; // a server away for a moment: the next poll asks again
    }
    // Any difference counts as a change, up or down.
    if (lastChangeCounter_.isValid() && counter != lastChangeCounter_) {
        changeSeen_.start();
    }
    // A query that returns no row is stored as 0, so the next poll compares against a valid value.
    lastChangeCounter_ = counter.isValid() ? counter : QVariant(0);
}

// The probe runs on the same connection; a lost server makes exec or next fail, which gives false.
bool RecordStore::serverAnswers() const {
    QSqlQuery probe(database());
    return probe.exec(QStringLiteral("SELECT 1")) && probe.next();
}

void RecordStore::reconnectIfDropped() {
    // A server restarted, a network blip or an idle time-out leaves a connection that looks open.
    if (connectionSpec_.isFile() || serverAnswers()) {
        return;
    }
    disconnectDatabase();
    // On failure the operator gets the connection error as a notice, and the caller gets a raised
    // error that stops the save.
    if (const ConnectOutcome outcome = connectDatabase(); !outcome.connected()) {
        Q_EMIT notice(RecordNotice::error(outcome.error));
        RaiseError(QStringLiteral("Kimlik veritabanı sunucusuyla bağlantı koptu ve yeniden kurulamadı; "
                                  "kayıt yapılamadı."));
    }
}

// Two one-off table upgrades, each marked done in the Reserved section so it runs once per
// settings file. If there is no connection, the first returns early and skips the second as well.
void RecordStore::runOneOffColumnChanges() {
    const QString section = QStringLiteral("Reserved");
    const QString key = QStringLiteral("Veritabani Guncellemeleri Yapildi 2");
    if (settings_.ReadSetting(kMainSettings, section, key, QStringLiteral("0")) == QLatin1String("0")) {
        if (!ensureConnected()) {
            return;
        }
        bool ok = false;
        const QStringList columns = tableColumns(kKimlikTable, &ok);
        const QString statement = dialect_.aktarildiToIntegerStatement();
        // A table still without AKTARILDI gets it as an integer from the upgrade at the first open.
        if (ok && columns.contains(QStringLiteral("AKTARILDI")) && !statement.isEmpty()) {
            exec(statement);
        }
        // Written only after the statement succeeds; a throwing exec leaves the mark at 0, so the
        // upgrade is tried again next time.
        settings_.WriteSetting(kMainSettings, section, key, QStringLiteral("1"));
    }
    const QString widenKey = QStringLiteral("Veritabani Guncellemeleri Yapildi 3");
    if (settings_.ReadSetting(kMainSettings, section, widenKey, QStringLiteral("0")) == QLatin1String("0") &&
        ensureConnected()) {
        widenTextColumns();
        settings_.WriteSetting(kMainSettings, section, widenKey, QStringLiteral("1"));
    }
}

// Foreign names are often longer than the first table's 25 characters.
void RecordStore::widenTextColumns() {
    bool ok = false;
    QHash<QString, int> sizes;
    tableColumns(kKimlikTable, &ok, &sizes);
    for (const KimlikColumn& column : KimlikColumns()) {
        // Columns whose length was not reported (0) are left alone. A 25-character table column
        // declared with 50 is widened; one already at 60 stays as it is.
        const int now = sizes.value(column.name, 0);
        const QString statement = dialect_.widenColumnStatement(column);
        if (column.type == ColumnType::Text && now > 0 && now < column.size && !statement.isEmpty()) {
            exec(statement);
        }
    }
}

// Succeeds only when the table can be read and has every known column; only then are columns_ and
// columnSizes_ replaced and open_ set.
bool RecordStore::tryOpen() {
    bool ok = false;
    QHash<QString, int> sizes;
    const QStringList columns = tableColumns(kKimlikTable, &ok, &sizes);
    if (!ok) {
        return false;
    }
    for (const KimlikColumn& column : KimlikColumns()) {
        if (!columns.contains(column.name)) {
            return false;
        }
    }
    columns_ = columns;
    columnSizes_ = sizes;
    open_ = true;
    return true;
}

// The open state is reset first. Without a connection, currentId_ becomes -1 and reopened is
// emitted so views show nothing.
void RecordStore::openRecords() {
    open_ = false;
    columns_.clear();
    if (!ensureConnected()) {
        currentId_ = -1;
        Q_EMIT reopened();
        return;
    }
    if (!tryOpen()) {
        // A table missing columns goes through addMissingColumns, which reopens the records
        // itself.
        addMissingColumns(kKimlikTable);
        return;
    }
    reopenRecords();
}

// Adds each missing column with its own statement. A type the dialect has no statement for is
// reported and skipped. tryOpen must then succeed, or an error is raised.
void RecordStore::addMissingColumns(const QString& tableName) {
    bool ok = false;
    const QStringList existing = tableColumns(tableName, &ok);
    if (!ok) {
        Q_EMIT notice(RecordNotice::message(QStringLiteral("Alter table yapılamadı !")));
    }
    for (const KimlikColumn& column : KimlikColumns()) {
        if (existing.contains(column.name)) {
            continue;
        }
        const QString statement = dialect_.addColumnStatement(tableName, column);
        if (statement.isEmpty()) {
            Q_EMIT notice(
                RecordNotice::message(QStringLiteral("Bu Alan Tipi Bulunamadı; Field Name :") + column.name));
            continue;
        }
        exec(statement);
    }
    if (!tryOpen()) {
        RaiseError(QStringLiteral("Kimlik tablosu açılamadı: ") + database().lastError().text());
    }
    reopenRecords();
}

qint64 RecordStore::lastRowId() const {
    // Highest id within the current filters, meaning the newest row the list shows; -1 when no row
    // matches.
    QSqlQuery query = exec(QStringLiteral("SELECT MAX(KIMLIKID) FROM KIMLIK ") + listWhere());
    if (query.next() && !query.value(0).isNull()) {
        return query.value(0).toLongLong();
    }
    return -1;
}

void RecordStore::reopenRecords() {
    // tryOpen runs only when open_ is not already set.
    if (!ensureConnected() || (!open_ && !tryOpen())) {
        currentId_ = -1;
        Q_EMIT reopened();
        return;
    }
    currentId_ = lastRowId();
    Q_EMIT reopened();
    // currentChanged is emitted here even when the id has not changed, unlike setCurrentId.
    Q_EMIT currentChanged(currentId_);
}

QString RecordStore::listWhere() const {
    // "WHERE 1=1 " lets each dialect condition be appended to it as it is.
    QString where = QStringLiteral("WHERE 1=1 ");
    if (!showDeleted_) {
        where += dialect_.notDeletedCondition();
    }
    if (onlyNotTransferred_) {
        where += dialect_.notTransferredCondition();
    }
    return where;
}

QString RecordStore::listQuery() const {
    return QStringLiteral("SELECT * FROM KIMLIK ") + listWhere();
}

// Each filter change reloads the list and moves to the newest matching row.
void RecordStore::setShowDeleted(bool on) {
    showDeleted_ = on;
    reopenRecords();
}

void RecordStore::setOnlyNotTransferred(bool on) {
    onlyNotTransferred_ = on;
    reopenRecords();
}

void RecordStore::setCurrentId(qint64 id) {
    // Emits only on a real change of id.
    if (id == currentId_) {
        return;
    }
    currentId_ = id;
    Q_EMIT currentChanged(id);
}

// Reset on every connect. A dialect without a picture-table statement keeps pictures on disk; the
// flag is set both when the table is found and when it is created.
void RecordStore::createPictureTableIfMissing(const QStringList& tables) {
    picturesInDatabase_ = false;
    const QString statement = PictureTableStatement(dialect_.kind());
    if (statement.isEmpty()) {
        return;
    }
    for (const QString& table : tables) {
        if (table.compare(kPictureTable, Qt::CaseInsensitive) == 0) {
            picturesInDatabase_ = true;
            return;
        }
    }
    try {
        exec(statement);
        picturesInDatabase_ = true;
    } catch (const EException&) {
        // Without the right to create the table the pictures stay in this desk's folder, as before.
    }
}

// Acts only with pictures in the database. Empty paths, paths that already name a database
// picture, missing files and empty files are skipped. A fetched copy becomes its database name,
// and a path the stored row already names stays. Any other picture is queued under a new unique
// name, which writeRow writes and the record then carries.
GuestRecord RecordStore::withPictureNames(const GuestRecord& record, const QSqlRecord& stored,
                                          QList<NewPicture>& pictures) const {
    if (!picturesInDatabase_) {
        return record;
    }
    GuestRecord named = record;
    for (const QString& column : kPictureColumns) {
        const QString path = record.text(column);
        const QString fetched = FetchedPicturePath(programFolder_, QFileInfo(path).fileName());
        // An empty file is no picture to share; the row keeps its path as with the embedded database.
        if (path.isEmpty() || NamesDatabasePicture(path) || !QFileInfo(path).isFile() ||
            QFileInfo(path).size() == 0) {
            continue;
        }
        if (QFileInfo(path) == QFileInfo(fetched) && NamesDatabasePicture(QFileInfo(path).fileName())) {
            named.setText(column, QFileInfo(path).fileName()); // fetched from the database: held there
            continue;
        }
        // A picture the row already names (an older row's own file) stays where it is.
        if (StoredPicturePath(programFolder_, path) == stored.value(column).toString()) {
            continue;
        }
        pictures << NewPicture{column, UniquePictureName(path), path};
        named.setText(column, pictures.last().name);
    }
    return named;
}

// Runs after a successful save. Each new picture is moved (inside the program folder) or copied
// into the fetched folder under its database name, so pictureOnThisDesk finds it without reading
// the database. When the move or copy fails, the original path is kept.
QHash<QString, QString> RecordStore::keepAsFetched(const QList<NewPicture>& pictures) const {
    QHash<QString, QString> paths;
    for (const NewPicture& picture : pictures) {
        const QString fetched = FetchedPicturePath(programFolder_, picture.name);
        QDir().mkpath(QFileInfo(fetched).absolutePath());
        // A file of the site's outside the program folder is left where it is; the desk uses a copy.
        const bool moved = LiesInProgramFolder(picture.localPath, programFolder_)
                               ? QFile::rename(picture.localPath, fetched)
                               : QFile::copy(picture.localPath, fetched);
        paths.insert(picture.column, moved ? fetched : picture.localPath);
    }
    return paths;
}

// Lookup order: a disk path for names that are not database pictures, then a cached fetched copy,
// then the bytes read from the database and cached with owner-only permissions. Any failure falls
// back to PicturePathOnDisk.
QString RecordStore::pictureOnThisDesk(const QString& stored) const {
    if (!picturesInDatabase_ || !NamesDatabasePicture(stored)) {
        return PicturePathOnDisk(programFolder_, stored);
    }
    const QString path = FetchedPicturePath(programFolder_, stored);
    if (QFileInfo::exists(path)) {
        return path;
    }
    QByteArray bytes;
    try {
        bytes = ReadDatabasePicture(database(), stored);
    } catch (const EException&) {
        // A lost server: the record still shows; its picture is said to be missing.
    }
    if (bytes.isEmpty()) {
        return PicturePathOnDisk(programFolder_, stored);
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) {
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return path;
    }
    // A partly written file is removed so a truncated copy is never taken as the cache later.
    QFile::remove(path);
    return PicturePathOnDisk(programFolder_, stored);
}

// Gives an empty record for a negative id, a missing connection or a missing row; otherwise the
// picture columns are rewritten to paths on this desk.
QSqlRecord RecordStore::recordById(qint64 id) const {
    if (id < 0 || !isConnected()) {
        return {};
    }
    QSqlQuery query = exec(QStringLiteral("SELECT * FROM KIMLIK WHERE KIMLIKID=?"), {id});
    if (!query.next()) {
        return {};
    }
    // Whoever reads a row (the form, the card, the front office) gets the pictures where they are today.
    QSqlRecord record = query.record();
    for (const QString& column : kPictureColumns) {
        const QVariant stored = record.value(column);
        if (!stored.isNull()) {
            record.setValue(column, pictureOnThisDesk(stored.toString()));
        }
    }
    return record;
}

// Only known columns become texts, and the id is set apart, not as text. Nulls become empty text
// and dates are formatted by DateTextOfValue.
GuestRecord RecordStore::guestRecord(qint64 id) const {
    GuestRecord guest;
    const QSqlRecord record = recordById(id);
    if (record.isEmpty()) {
        return guest;
    }
    guest.setId(id);
    for (int i = 0; i < record.count(); ++i) {
        const KimlikColumn* column = FindKimlikColumn(record.fieldName(i));
        if (column != nullptr && column->name != kKimlikId) {
            const QVariant value = record.value(i);
            guest.setText(column->name, value.isNull()                         ? QString()
                                        : column->type == ColumnType::DateTime ? DateTextOfValue(value)
                                                                               : value.toString());
        }
    }
    return guest;
}

QSqlRecord RecordStore::currentRecord() const {
    return recordById(currentId_);
}

// Opens the records when needed, then checks a server connection; reconnectIfDropped raises an
// error if reconnecting fails.
bool RecordStore::openForSaving() {
    if (!open_ || !isConnected()) {
        openRecords();
    }
    if (!open_ || !isConnected()) {
        return false;
    }
    reconnectIfDropped();
    return true;
}

// A new row is saved when nothing is current or the record belongs to another id.
bool RecordStore::savesNewRow(const GuestRecord& record) const {
    if (currentId_ < 0 || record.id() != currentId_) {
        return true;
    }
    // The shown row may have gone meanwhile (another desk); then a new row takes the record.
    return currentRecord().isEmpty();
}

// Keeps columns and values parallel: a repeated column overwrites its value in place, so each
// column appears once in the statement.
void RecordStore::RowValues::set(const QString& column, const QVariant& value) {
    const qsizetype at = columns.indexOf(column);
    if (at >= 0) {
        values[at] = value;
    } else {
        columns << column;
        values << value;
    }
}

// Defaults for every new row; any of these that the record also fills is overwritten through set,
// keeping its place.
RecordStore::RowValues RecordStore::newRowDefaults() const {
    const QDateTime now = QDateTime::currentDateTime();
    RowValues row;
    row.columns << QStringLiteral("KAYITZAMANI") << QStringLiteral("TARIH") << QStringLiteral("SAAT")
                << QStringLiteral("SILINDI") << QStringLiteral("AKTARILDI");
    // A time of day alone is stored on the day the Windows databases use for it.
    row.values << now << QDateTime(now.date(), QTime(0, 0)) << QDateTime(QDate(1899, 12, 30), now.time())
               << dialect_.boolValue(false) << 0;
    return row;
}

QStringList RecordStore::columnValues(const GuestRecord& record, const QSqlRecord& stored,
                                      RowValues& row) const {
    QStringList notSaved;
    for (const QString& name : SavedColumnOrder(record)) {
        const KimlikColumn* column = FindKimlikColumn(name);
        if (column == nullptr || !columns_.contains(column->name) ||
            column->type == ColumnType::AutoIncrement || column->type == ColumnType::Boolean) {
            continue;
        }
        const QString text = kPictureColumns.contains(column->name) &&
                                     !(picturesInDatabase_ && NamesDatabasePicture(record.text(column->name)))
                                 ? StoredPicturePath(programFolder_, record.text(column->name))
                                 : record.text(column->name);
        const QString note = columnValue(*column, text, storedText(*column, stored.value(column->name)), row);
        if (!note.isEmpty()) {
            notSaved << note;
        }
    }
    return notSaved;
}

// An empty text never clears a stored value: the column is left out, with a note if something was
// stored, so a blank edit over "ALI" reports it. Text is cut to the column size, with a note only
// for sizes above 1, so 30 characters into 25 keep 25. Non-numeric integers become 0 without a
// note; unparsable dates are left out with a note.
QString RecordStore::columnValue(const KimlikColumn& column, const QString& text, const QString& old,
                                 RowValues& row) const {
    const QString caption = fieldCaption(column.name);
    if (text.trimmed().isEmpty()) {
        return old.isEmpty()
                   ? QString()
                   : QStringLiteral("%1: boş bırakıldı; kayıttaki \"%2\" silinmedi.").arg(caption, old);
    }
    switch (column.type) {
    case ColumnType::Text: {
        const int size = textSize(column);
        row.set(column.name, text.left(size));
        // A one-character column holds a code: its first letter ("E" of "EVLİ") is the value.
        if (text.size() > size && size > 1) {
            return QStringLiteral("%1: %2 karakter; yalnızca ilk %3 karakteri kaydedildi.")
                .arg(caption)
                .arg(text.size())
                .arg(size);
        }
        return {};
    }
    case ColumnType::Integer: {
        bool isInt = false;
        const int value = text.trimmed().toInt(&isInt);
        row.set(column.name, isInt ? value : 0);
        return {};
    }
    case ColumnType::DateTime: {
        const QDateTime value = ParseShortDate(text);
        if (!value.isValid()) {
            return QStringLiteral("%1: \"%2\" geçerli bir tarih değil (gg.aa.yyyy); kaydedilmedi.")
                .arg(caption, text);
        }
        row.set(column.name, value);
        return {};
    }
    case ColumnType::AutoIncrement:
    case ColumnType::Boolean:
        break;
    }
    return {};
}

// id starts as currentId_ for updates; an insert takes the returned id, which must be positive. An
// update with no columns skips the UPDATE but still writes pictures and audit. A retry in
// writeSaving repeats all these steps from the start.
qint64 RecordStore::writeRow(const RowValues& row, bool inserting, AuditAction action,
                             const QList<NewPicture>& pictures) {
    qint64 id = currentId_;
    writeSaving([&] {
        if (inserting) {
            const QVariant newId = execCompleted(dialect_.insertReturningId(row.columns), row.values);
            if (!newId.isValid() || newId.toLongLong() <= 0) {
                RaiseError(QStringLiteral("Yeni kaydın numarası alınamadı."));
            }
            id = newId.toLongLong();
        } else if (!row.columns.isEmpty()) {
            QStringList assignments;
            for (const QString& column : row.columns) {
                assignments << column + QStringLiteral("=?");
            }
            execCompleted(QStringLiteral("UPDATE KIMLIK SET ") + assignments.join(QStringLiteral(", ")) +
                              QStringLiteral(" WHERE KIMLIKID=?"),
                          row.values + QVariantList{id});
        }
        for (const NewPicture& picture : pictures) {
            WriteDatabasePicture(database(), id, picture.column, picture.name, picture.localPath);
        }
        writeAudit(action, id);
    });
    return id;
}

// Where a failed write happened, as the save error names it: the file with its likely causes, or
// the server.
QString RecordStore::writeFailurePlace() const {
    return connectionSpec_.isFile() ? QDir::toNativeSeparators(connectionSpec_.dataSource) +
                                          QStringLiteral(" (disk dolu veya dosya yazılamaz olabilir)")
                                    : QStringLiteral("veritabanı sunucusu");
}

// On failure no signal is emitted, currentId_ stays as it was and no picture is moved; the outcome
// carries the reason and the text.
SaveOutcome RecordStore::save(const GuestRecord& record, AuditAction action) {
    SaveOutcome outcome;
    if (!openForSaving()) {
        outcome.failure = SaveOutcome::Failure::NotOpen;
        outcome.error = QStringLiteral("Kimlik veritabanı açık değil; kayıt yapılamadı.");
        return outcome;
    }
    const bool inserting = savesNewRow(record);
    RowValues row = inserting ? newRowDefaults() : RowValues{};
    const QSqlRecord stored = inserting ? QSqlRecord() : currentRecord();
    QList<NewPicture> pictures;
    // Picture names are put in before columnValues, so picture columns already carry the database
    // names that it then stores as they are.
    const QStringList notSaved = columnValues(withPictureNames(record, stored, pictures), stored, row);
    try {
        outcome.id = writeRow(row, inserting, action, pictures);
    } catch (const EException& e) {
        // What was not done and where first; the driver's own words after it.
        outcome.failure = SaveOutcome::Failure::WriteFailed;
        outcome.error = QStringLiteral("Kayıt yazılamadı: ") + writeFailurePlace() + QStringLiteral(".\n") +
                        e.text().left(500);
        return outcome;
    }
    outcome.notSaved = notSaved;
    outcome.storedPictures = keepAsFetched(pictures);
    currentId_ = outcome.id;
    Q_EMIT rowSaved(outcome.id);
    Q_EMIT currentChanged(outcome.id);
    return outcome;
}

// No request without a current row; a row whose SILINDI is set is offered for restoring, and the
// question is built from ADI, SOYADI and the id.
std::optional<DeleteOrRestore> RecordStore::deleteOrRestoreRequest() const {
    const QSqlRecord record = currentRecord();
    if (record.isEmpty()) {
        return std::nullopt;
    }
    const bool deleted = record.value(QStringLiteral("SILINDI")).toBool();
    const QString verb = deleted ? QStringLiteral(" Geri Almak ") : QStringLiteral(" Silmek ");
    const QString question = record.value(QStringLiteral("ADI")).toString() + u' ' +
                             record.value(QStringLiteral("SOYADI")).toString() + QStringLiteral(" Ait ") +
                             record.value(kKimlikId).toString() + QStringLiteral("ID Nolu Kimlik Kaydını ") +
                             verb + QStringLiteral(" İstiyor musunuz ? ");
    return DeleteOrRestore{currentId_, deleted, question};
}

// Sets SILINDI to the opposite of restore, with its audit row, in one transaction without the
// writeSaving retry; the reload afterwards moves to the newest row within the filters.
void RecordStore::deleteOrRestore(const DeleteOrRestore& request) {
    inTransaction([&] {
        execCompleted(QStringLiteral("UPDATE KIMLIK SET SILINDI=? WHERE KIMLIKID=?"),
                      {dialect_.boolValue(!request.restore), request.id});
        writeAudit(request.restore ? AuditAction::Restore : AuditAction::Delete, request.id);
    });
    reopenRecords();
}

// Adds one to AKTARILDI, counting null as 0 (null gives 1, 2 gives 3). rowSaved tells views to
// refresh, but the current id does not move.
void RecordStore::countTransfer(qint64 id) {
    inTransaction([&] {
        execCompleted(QStringLiteral("UPDATE KIMLIK SET AKTARILDI=COALESCE(AKTARILDI,0)+1 WHERE KIMLIKID=?"),
                      {id});
        writeAudit(AuditAction::Transfer, id);
    });
    Q_EMIT rowSaved(id);
}
