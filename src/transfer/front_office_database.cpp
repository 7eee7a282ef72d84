/*
 * Reads reservations from the front-office database and writes a guest's identity record into its
 * profile table. Each FrontOfficeDatabase opens its own named Qt SQL connection, picks the SQL
 * dialect from the driver, and closes and removes that connection in its destructor. A transfer
 * takes two calls in order. profileQuestions builds the operator's questions without writing
 * anything. transferProfile then takes the answers and either widens the image columns and stops,
 * or writes the profile, the reservation guest and the reservation's name line in one transaction.
 * Failures raise an error text.
 */
#include "transfer/front_office_database.h"

#include "config/secret_box.h"
#include "core/date_rules.h"
#include "core/eexception.h"
#include "core/kimlik_columns.h"
#include "core/library_errors.h"
#include "records/connection_string.h"
#include "transfer/front_office_connection.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <algorithm>

namespace {

// Qt keys connections by name, so each instance takes the next number; the atomic keeps names
// distinct across threads.
QAtomicInt connectionCounter;

constexpr int kConnectSeconds = 5;
constexpr int kStatementSeconds = 30;

// The server a message names: host and port, else the connection string without its password, cut.
QString ServerName(const ConnectionSpec& parsed, const QString& connectionString) {
    if (parsed.host.isEmpty()) {
        return ConnectionStringForMessage(connectionString);
    }
    // The port is shown only when it is positive: "db:1433" or just "db".
    return parsed.port > 0 ? parsed.host + u':' + QString::number(parsed.port) : parsed.host;
}

// A column's text as the profile gets it: never null.
QString text(const GuestRecord& record, const char* column) {
    const QString value = record.text(QLatin1String(column));
    // A null string becomes an empty one, so the column is bound as empty text rather than as SQL
    // NULL.
    return value.isNull() ? QStringLiteral("") : value;
}

QVariant nullInt() {
    // A null value with a 64-bit integer type, so the binding keeps an integer type while carrying
    // no value.
    return QVariant(QMetaType(QMetaType::LongLong));
}

[[noreturn]] void cancelled() {
    RaiseError(QStringLiteral("Aktarım İptal Edildi"));
}

} // namespace

ReservationGuest ReservationGuest::none() {
    // The empty guest: all text and date-time members are empty or null, and the numeric ones null
    // integers.
    return {QString(), nullInt(),   QString(),   QString(), nullInt(),
            QString(), QDateTime(), QDateTime(), nullInt(), nullInt()};
}

QList<QPair<QString, QVariant>> ProfileValues(const GuestRecord& identity) {
    const QString passport = text(identity, "PASS_NO");
    // A birth date that cannot be parsed falls back to the fixed date below instead of leaving the
    // column null.
    QDateTime birth = ParseShortDate(identity.text(columns::kBirthDate));
    if (!birth.isValid()) {
        birth = QDateTime(QDate(1899, 12, 30), QTime(0, 0)); // the date-time value 0
    }
    QString sex = text(identity, "PASS_CINSIYET");
    // Only "M" and "F" are changed; any other sex code is written as it stands.
    if (sex == QLatin1String("M")) {
        sex = QStringLiteral("E");
    } else if (sex == QLatin1String("F")) {
        sex = QStringLiteral("K");
    }
    // The profile columns in the order they are written; KIMLIKNO takes PASS_NO and falls back to
    // SERINO when that is empty, and PASS_UYRUK feeds both UYRUK and ULKE.
    return {
        {QStringLiteral("KIMLIKON"), text(identity, "ONYUZ")},
        {QStringLiteral("KIMLIKARKA"), text(identity, "ARKAYUZ")},
        {QStringLiteral("AD"), text(identity, "ADI")},
        {QStringLiteral("SOYAD"), text(identity, "SOYADI")},
        {QStringLiteral("KIMLIKTURU"), text(identity, "BELGETIPI")},
        {QStringLiteral("KIMLIKNO"), passport.isEmpty() ? text(identity, "SERINO") : passport},
        {QStringLiteral("VATNO"), text(identity, "TCNO")},
        {QStringLiteral("DOGUMTARIHI"), birth},
        {QStringLiteral("UYRUK"), text(identity, "PASS_UYRUK")},
        {QStringLiteral("TEL1"), text(identity, "TEL")},
        {QStringLiteral("EMAIL"), text(identity, "EMAIL")},
        {QStringLiteral("BABAADI"), text(identity, "BABAADI")},
        {QStringLiteral("DOGUMYERI"), text(identity, "DOGUMYERI")},
        {QStringLiteral("ANNEADI"), text(identity, "ANAADI")},
        {QStringLiteral("MHALI"), text(identity, "MEDENIHALI")},
        {QStringLiteral("NKOIL"), text(identity, "NKO_IL")},
        {QStringLiteral("NKOILCE"), text(identity, "NKO_ILCE")},
        {QStringLiteral("NKOMAHALLE"), text(identity, "NKO_MAHALLEKOY")},
        {QStringLiteral("NCILT"), text(identity, "NKO_CILTNO")},
        {QStringLiteral("NAILESIRA"), text(identity, "NKO_AILESIRANO")},
        {QStringLiteral("NSIRANO"), text(identity, "NKO_SIRANO")},
        {QStringLiteral("ADRES1"), text(identity, "ADRES")},
        {QStringLiteral("ULKE"), text(identity, "PASS_UYRUK")},
        {QStringLiteral("CINSIYETI"), sex},
    };
}

FrontOfficeDatabase::FrontOfficeDatabase(const QString& connectionString, const QString& programFolder,
                                         const QString& keyFile)
    : connectionName_(QStringLiteral("front-office-%1").arg(connectionCounter.fetchAndAddRelaxed(1))) {
    // The length is checked before unprotecting, and the message shows only the masked form of the
    // string.
    if (connectionString.size() > kMaxConnectionStringLength) {
        RaiseError(QStringLiteral("Otel veritabanı bağlantı cümlesi çok uzun (%1 karakter; en çok %2): ")
                       .arg(connectionString.size())
                       .arg(kMaxConnectionStringLength) +
                   ConnectionStringForMessage(connectionString));
    }
    // The stored text may be protected or written by hand in clear; either way the clear form is
    // parsed.
    const QString clear = UnprotectConnectionString(connectionString, keyFile);
    const ConnectionSpec parsed = ParseConnectionString(clear, programFolder);
    // File-based databases and strings with no known driver are both refused here, before any
    // connection is added.
    if (parsed.qtDriver.isEmpty() || parsed.isFile()) {
        RaiseError(QStringLiteral("Otel veritabanı bağlantı cümlesi tanınmadı: ") +
                   ConnectionStringForMessage(clear));
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(parsed.qtDriver, connectionName_);
    db.setDatabaseName(parsed.databaseName);
    db.setHostName(parsed.host);
    db.setPort(parsed.port);
    db.setUserName(parsed.user);
    db.setPassword(parsed.password);
    // An unreachable or silent server ends in the message within seconds, never a frozen window.
    db.setConnectOptions(ConnectionTimeoutOptions(parsed, kConnectSeconds, kStatementSeconds));
    // On failure the local handle is released before removeDatabase, because Qt keeps a connection
    // that still has a live handle; the error text has its passwords masked and is cut to 500
    // characters.
    if (!db.open()) {
        const QString why = WithLibraryErrorCause(MaskConnectionPasswords(db.lastError().text().trimmed()));
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName_);
        RaiseError(QStringLiteral("Otel veritabanına bağlanılamadı: ") + ServerName(parsed, clear) +
                   QStringLiteral(".\n") + why.left(500));
    }
    // PostgreSQL when either the string or the driver says so; every other server gets the SQL
    // Server statements.
    const bool postgres =
        parsed.kind == DatabaseKind::PostgreSQL || db.driver()->dbmsType() == QSqlDriver::PostgreSQL;
    statements_ =
        FrontOfficeStatements(postgres ? FrontOfficeDialect::PostgreSQL : FrontOfficeDialect::SqlServer);
}

FrontOfficeDatabase::~FrontOfficeDatabase() {
    {
        // The inner scope destroys this handle before removeDatabase runs, for the same reason as
        // in the constructor.
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

QSqlDatabase FrontOfficeDatabase::database() const {
    // false: the connection is returned as it is, without being reopened.
    return QSqlDatabase::database(connectionName_, false);
}

QSqlQuery FrontOfficeDatabase::exec(const QString& sql, const QVariantList& values) const {
    QSqlQuery query(database());
    // Forward-only: rows are read once in order and not kept for scrolling back.
    query.setForwardOnly(true);
    if (values.isEmpty()) {
        // Statements without values run as they are: some servers prepare no table changes.
        if (!query.exec(sql)) {
            RaiseError(QStringLiteral("Otel veritabanı hatası: ") + query.lastError().text());
        }
        return query;
    }
    if (!query.prepare(sql)) {
        RaiseError(QStringLiteral("Otel veritabanı hatası: ") + query.lastError().text());
    }
    // Placeholders are positional, so the values must come in the order of the "?" marks in the
    // text.
    for (const QVariant& value : values) {
        query.addBindValue(value);
    }
    if (!query.exec()) {
        RaiseError(QStringLiteral("Otel veritabanı hatası: ") + query.lastError().text());
    }
    return query;
}

std::vector<ReservationGuest> FrontOfficeDatabase::listReservations(const ReservationFilter& filter) const {
    const BoundStatement statement = statements_.listReservations(filter);
    QSqlQuery query = exec(statement.sql, statement.values);
    std::vector<ReservationGuest> guests;
    while (query.next()) {
        // The select's columns are not in member order: column 3 fills the second member, and
        // columns 1 and 2 fill the third and fourth.
        guests.push_back({query.value(0).toString(), query.value(3), query.value(1).toString(),
                          query.value(2).toString(), query.value(4), query.value(5).toString(),
                          query.value(6).toDateTime(), query.value(7).toDateTime(), query.value(8),
                          query.value(9)});
    }
    return guests;
}

QSqlRecord FrontOfficeDatabase::profileOf(const ReservationGuest& guest, bool* found) const {
    // A guest without a profile number looks up MID 0.
    const qint64 linked = guest.profile.isNull() ? 0 : guest.profile.toLongLong();
    QSqlQuery existing = exec(QStringLiteral("SELECT * FROM MISAFIR WHERE MID = ?"), {linked});
    *found = existing.next();
    const QSqlRecord profile = existing.record();
    existing.finish();
    return profile;
}

ProfileQuestions FrontOfficeDatabase::profileQuestions(const ReservationGuest& guest,
                                                       const GuestRecord& identity) const {
    const QString display = guest.firstName + u' ' + guest.surname;
    bool found = false;
    const QSqlRecord profile = profileOf(guest, &found);
    ProfileQuestions questions;
    questions.write = found
                          ? display + QStringLiteral(" ait misafir kartı bulundu ; Kimlik Bilgilieri Üzerine "
                                                     "yazılacak ?")
                          : display + QStringLiteral(" ait misafir kartı yaratılıp kimlik bilgileri "
                                                     "aktarılacak ?");
    // Asked before anything is written, so a widened table costs no profile number.
    const int width = profile.field(QStringLiteral("KIMLIKON")).length();
    // A width of 0 means the length is unknown and no question is asked; a 100-character column
    // with a 150-character front image asks.
    if (width > 0 && width < text(identity, "ONYUZ").size()) {
        questions.widen =
            QStringLiteral("Misafir Tablosunda KIMLIKON alanı kısa geldi ;uzunluğu artırılsın mı  ? ");
    }
    return questions;
}

qint64 FrontOfficeDatabase::transferProfile(const ReservationGuest& guest, const GuestRecord& identity,
                                            const ProfileOptions& options, const ProfileAnswers& answers) {
    // A declined write raises the cancel message before anything is read or written.
    if (!answers.write) {
        cancelled();
    }
    bool found = false;
    const QSqlRecord profile = profileOf(guest, &found);
    const int width = profile.field(QStringLiteral("KIMLIKON")).length();
    // Widening runs only when the operator agreed and the column is still too narrow. It then
    // raises on purpose, so the profile is written only on the next try against the widened table.
    if (answers.widen && width > 0 && width < text(identity, "ONYUZ").size()) {
        for (const QString& statement : statements_.widenImageColumns()) {
            exec(statement);
        }
        RaiseError(QStringLiteral("Misafir Tablosu Update Edildi Aktarma İşlemini Tekrar Deneyiniz"));
    }
    const auto values = valuesWithAddress(identity, profile, found, options);
    return writeProfile(guest, identity, values, found, options);
}

QList<QPair<QString, QVariant>> FrontOfficeDatabase::valuesWithAddress(const GuestRecord& identity,
                                                                       const QSqlRecord& profile, bool found,
                                                                       const ProfileOptions& options) const {
    QList<QPair<QString, QVariant>> values = ProfileValues(identity);
    // With the flag off, the registry province and district are never copied into the address
    // columns.
    if (!options.registryIntoAddress) {
        return values;
    }
    const auto fillWhenEmpty = [&](const QString& setting, const QString& registryValue) {
        // A configured column missing from the table stops the transfer here, before the
        // transaction starts.
        const int index = profile.indexOf(setting);
        if (index < 0) {
            RaiseError(QStringLiteral("Misafir tablosunda bu adres alanı yok: ") + setting);
        }
        const QString column =
            profile.fieldName(index).toUpper(); // the table's own name, never the setting's
        auto mapped =
            std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == column; });
        // The value the column will hold: the mapped value about to be written, else the existing
        // profile's value, else empty for a new profile.
        const QString now = mapped != values.end() ? mapped->second.toString()
                                                   : (found ? profile.value(index).toString() : QString());
        // Only an empty address is filled: if ADRES1 already gets the identity's ADRES text, the
        // province is not written over it.
        if (!now.isEmpty()) {
            return;
        }
        if (mapped != values.end()) {
            mapped->second = registryValue;
        } else {
            values.append({column, registryValue});
        }
    };
    fillWhenEmpty(options.address1Column, text(identity, "NKO_IL"));
    fillWhenEmpty(options.address2Column, text(identity, "NKO_ILCE"));
    return values;
}

qint64 FrontOfficeDatabase::writeProfile(const ReservationGuest& guest, const GuestRecord& identity,
                                         const QList<QPair<QString, QVariant>>& values, bool found,
                                         const ProfileOptions& options) {
    QSqlDatabase db = database();
    // Every write below shares this transaction; the catch rolls it back on any error, including
    // the ones raised inside.
    if (!db.transaction()) {
        RaiseError(QStringLiteral("Otel veritabanı hatası: ") + db.lastError().text());
    }
    try {
        qint64 mid = guest.profile.isNull() ? 0 : guest.profile.toLongLong();
        QStringList columns;
        QVariantList bound;
        for (const auto& [column, value] : values) {
            columns << column;
            bound << value;
        }
        if (found) {
            bound << mid;
            // For columns AD and SOYAD this builds "UPDATE MISAFIR SET AD = ?, SOYAD = ? WHERE MID
            // = ?", and mid was appended last to match.
            exec(QStringLiteral("UPDATE MISAFIR SET ") + columns.join(QStringLiteral(" = ?, ")) +
                     QStringLiteral(" = ? WHERE MID = ?"),
                 bound);
        } else {
            // A new profile takes its number from the counter statement, inside the same
            // transaction as the insert.
            QSqlQuery counter = exec(statements_.reserveProfileNumber());
            if (!counter.next()) {
                RaiseError(QStringLiteral("SAYACLAR tablosunda MISAFIR sayacı bulunamadı."));
            }
            mid = counter.value(0).toLongLong();
            // Finished before the next statement runs on the same connection.
            counter.finish();
            bound.prepend(mid);
            // One placeholder for MID plus one for each column: two columns give "VALUES (?, ?,
            // ?)", and mid was prepended to match.
            exec(QStringLiteral("INSERT INTO MISAFIR (MID, ") + columns.join(QStringLiteral(", ")) +
                     QStringLiteral(") VALUES (?") + QStringLiteral(", ?").repeated(columns.size()) + u')',
                 bound);
        }
        // Links the reservation guest to the profile and copies the identity's names onto it.
        exec(QStringLiteral("UPDATE REZKISI SET MID = ?, AD = ?, SOYAD = ? WHERE REZKISIID = ?"),
             {mid, text(identity, "ADI"), text(identity, "SOYADI"), guest.guestId});
        if (options.rewriteGuestNames) {
            // Reads back every guest of the reservation, this one included, in its seating order.
            QSqlQuery guests =
                exec(QStringLiteral("SELECT AD, SOYAD FROM REZKISI WHERE KNO = ? ORDER BY SIRA, REZKISIID"),
                     {guest.reservation});
            QStringList names;
            while (guests.next()) {
                const QString first = guests.value(0).toString();
                const QString last = guests.value(1).toString();
                // With surnameFirst a guest reads "SOYAD AD", otherwise "AD SOYAD"; guests are
                // joined with " / ".
                names << (options.surnameFirst ? last + u' ' + first : first + u' ' + last);
            }
            guests.finish();
            const QString joined = names.join(QStringLiteral(" / "));
            // The reservation's name line is rewritten only when at least one guest came back.
            if (!names.isEmpty() && !joined.isEmpty()) {
                exec(QStringLiteral("UPDATE RES SET MADI1 = ? WHERE KNO = ?"), {joined, guest.reservation});
            }
        }
        // A failed commit raises inside the try, so the catch below still rolls back.
        if (!db.commit()) {
            RaiseError(QStringLiteral("Otel veritabanı hatası: ") + db.lastError().text());
        }
        return mid;
    } catch (...) {
        db.rollback();
        // The original error reaches the caller after the rollback.
        throw;
    }
}

CheckInOutcome FrontOfficeDatabase::checkIn(const ReservationGuest& guest) {
    // The checks run in order: a room, then status R, then the program date; the first failure
    // raises.
    if (guest.room.isEmpty()) {
        RaiseError(QStringLiteral("Oda Tanımlı Olmadığı İçin CheckIn Yapılamaz !"));
    }
    if (guest.status != QLatin1String("R")) {
        RaiseError(QStringLiteral("Rezervasyon Durumu R Olmadan CheckIn Yapılamaz  !"));
    }
    QSqlQuery date = exec(QStringLiteral("SELECT TARIH FROM PTARIH"));
    // An empty PTARIH gives a null date-time, which differs from any valid arrival.
    const QDateTime programDate = date.next() ? date.value(0).toDateTime() : QDateTime();
    date.finish();
    // The whole date-time is compared, so arrival must match the program date exactly, time
    // included.
    if (guest.arrival != programDate) {
        RaiseError(QStringLiteral("Program Tarihi CheckIn Tarihinden Farklıdır !"));
    }
    QSqlQuery update = exec(statements_.checkIn(), {guest.reservation});
    // Success only when exactly one row changed; any other count returns an empty outcome without
    // raising.
    if (update.numRowsAffected() == 1) {
        return {QStringLiteral("Oda CheckIn Yapıldı")};
    }
    return {};
}
