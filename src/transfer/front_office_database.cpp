#include "transfer/front_office_database.h"

#include "config/secret_box.h"
#include "core/date_rules.h"
#include "core/eexception.h"
#include "core/prompter.h"
#include "records/connection_string.h"
#include "transfer/front_office_connection.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <algorithm>

namespace {

QAtomicInt connectionCounter;

constexpr int kConnectSeconds = 5;
constexpr int kStatementSeconds = 30;

// The server a message names: host and port, else the connection string without its password, cut.
QString ServerName(const ConnectionSpec& parsed, const QString& connectionString) {
    if (parsed.host.isEmpty()) {
        return ConnectionStringForMessage(connectionString);
    }
    return parsed.port > 0 ? parsed.host + u':' + QString::number(parsed.port) : parsed.host;
}

QString text(const QSqlRecord& record, const char* column) {
    const QVariant value = record.value(QLatin1String(column));
    return value.isNull() ? QStringLiteral("") : value.toString();
}

QVariant nullInt() {
    return QVariant(QMetaType(QMetaType::LongLong));
}

[[noreturn]] void cancelled() {
    RaiseError(QStringLiteral("Aktarım İptal Edildi"));
}

} // namespace

ReservationGuest ReservationGuest::none() {
    return {QString(), nullInt(),   QString(),   QString(), nullInt(),
            QString(), QDateTime(), QDateTime(), nullInt(), nullInt()};
}

QList<QPair<QString, QVariant>> ProfileValues(const QSqlRecord& identity) {
    const QString passport = text(identity, "PASS_NO");
    QDateTime birth = DateTimeOfValue(identity.value(QStringLiteral("DOGUMTARIHI")));
    if (!birth.isValid()) {
        birth = QDateTime(QDate(1899, 12, 30), QTime(0, 0)); // the date-time value 0
    }
    QString sex = text(identity, "PASS_CINSIYET");
    if (sex == QLatin1String("M")) {
        sex = QStringLiteral("E");
    } else if (sex == QLatin1String("F")) {
        sex = QStringLiteral("K");
    }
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
    if (connectionString.size() > kMaxConnectionStringLength) {
        RaiseError(QStringLiteral("Otel veritabanı bağlantı cümlesi çok uzun (%1 karakter; en çok %2): ")
                       .arg(connectionString.size())
                       .arg(kMaxConnectionStringLength) +
                   ConnectionStringForMessage(connectionString));
    }
    const QString clear = UnprotectConnectionString(connectionString, keyFile);
    const ConnectionSpec parsed = ParseConnectionString(clear, programFolder);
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
    if (!db.open()) {
        const QString why = MaskPassword(db.lastError().text().trimmed(), parsed.password);
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName_);
        RaiseError(QStringLiteral("Otel veritabanına bağlanılamadı: ") + ServerName(parsed, clear) +
                   QStringLiteral(".\n") + why.left(500));
    }
    const bool postgres =
        parsed.kind == DatabaseKind::PostgreSQL || db.driver()->dbmsType() == QSqlDriver::PostgreSQL;
    statements_ =
        FrontOfficeStatements(postgres ? FrontOfficeDialect::PostgreSQL : FrontOfficeDialect::SqlServer);
}

FrontOfficeDatabase::~FrontOfficeDatabase() {
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

QSqlDatabase FrontOfficeDatabase::database() const {
    return QSqlDatabase::database(connectionName_, false);
}

QSqlQuery FrontOfficeDatabase::exec(const QString& sql, const QVariantList& values) const {
    QSqlQuery query(database());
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
    for (const QVariant& value : values) {
        query.addBindValue(value);
    }
    if (!query.exec()) {
        RaiseError(QStringLiteral("Otel veritabanı hatası: ") + query.lastError().text());
    }
    return query;
}

std::vector<ReservationGuest> FrontOfficeDatabase::ListReservations(const ReservationFilter& filter) const {
    const BoundStatement statement = statements_.listReservations(filter);
    QSqlQuery query = exec(statement.sql, statement.values);
    std::vector<ReservationGuest> guests;
    while (query.next()) {
        guests.push_back({query.value(0).toString(), query.value(3), query.value(1).toString(),
                          query.value(2).toString(), query.value(4), query.value(5).toString(),
                          query.value(6).toDateTime(), query.value(7).toDateTime(), query.value(8),
                          query.value(9)});
    }
    return guests;
}

qint64 FrontOfficeDatabase::TransferProfile(const ReservationGuest& guest, const QSqlRecord& identity,
                                            const ProfileOptions& options, Prompter& prompter) {
    const QString display = guest.firstName + u' ' + guest.surname;
    const qint64 linked = guest.profile.isNull() ? 0 : guest.profile.toLongLong();
    QSqlQuery existing = exec(QStringLiteral("SELECT * FROM MISAFIR WHERE MID = ?"), {linked});
    const bool found = existing.next();
    const QSqlRecord profile = existing.record();
    existing.finish();
    if (found) {
        if (!prompter.Confirm(display +
                              QStringLiteral(" ait misafir kartı bulundu ; Kimlik Bilgilieri Üzerine "
                                             "yazılacak ?"))) {
            cancelled();
        }
    } else if (!prompter.Confirm(display + QStringLiteral(" ait misafir kartı yaratılıp kimlik bilgileri "
                                                          "aktarılacak ?"))) {
        cancelled();
    }

    // Asked before anything is written, so a widened table costs no profile number.
    const int width = profile.field(QStringLiteral("KIMLIKON")).length();
    if (width > 0 && width < text(identity, "ONYUZ").size() &&
        prompter.Confirm(
            QStringLiteral("Misafir Tablosunda KIMLIKON alanı kısa geldi ;uzunluğu artırılsın mı  ? "))) {
        for (const QString& statement : statements_.widenImageColumns()) {
            exec(statement);
        }
        RaiseError(QStringLiteral("Misafir Tablosu Update Edildi Aktarma İşlemini Tekrar Deneyiniz"));
    }

    QList<QPair<QString, QVariant>> values = ProfileValues(identity);
    if (options.registryIntoAddress) {
        const auto fillWhenEmpty = [&](const QString& setting, const QString& registryValue) {
            const int index = profile.indexOf(setting);
            if (index < 0) {
                RaiseError(QStringLiteral("Misafir tablosunda bu adres alanı yok: ") + setting);
            }
            const QString column =
                profile.fieldName(index).toUpper(); // the table's own name, never the setting's
            auto mapped =
                std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == column; });
            const QString now = mapped != values.end()
                                    ? mapped->second.toString()
                                    : (found ? profile.value(index).toString() : QString());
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
    }

    QSqlDatabase db = database();
    if (!db.transaction()) {
        RaiseError(QStringLiteral("Otel veritabanı hatası: ") + db.lastError().text());
    }
    try {
        qint64 mid = linked;
        QStringList columns;
        QVariantList bound;
        for (const auto& [column, value] : values) {
            columns << column;
            bound << value;
        }
        if (found) {
            bound << mid;
            exec(QStringLiteral("UPDATE MISAFIR SET ") + columns.join(QStringLiteral(" = ?, ")) +
                     QStringLiteral(" = ? WHERE MID = ?"),
                 bound);
        } else {
            QSqlQuery counter = exec(statements_.reserveProfileNumber());
            if (!counter.next()) {
                RaiseError(QStringLiteral("SAYACLAR tablosunda MISAFIR sayacı bulunamadı."));
            }
            mid = counter.value(0).toLongLong();
            counter.finish();
            bound.prepend(mid);
            exec(QStringLiteral("INSERT INTO MISAFIR (MID, ") + columns.join(QStringLiteral(", ")) +
                     QStringLiteral(") VALUES (?") + QStringLiteral(", ?").repeated(columns.size()) + u')',
                 bound);
        }
        exec(QStringLiteral("UPDATE REZKISI SET MID = ?, AD = ?, SOYAD = ? WHERE REZKISIID = ?"),
             {mid, text(identity, "ADI"), text(identity, "SOYADI"), guest.guestId});
        if (options.rewriteGuestNames) {
            QSqlQuery guests =
                exec(QStringLiteral("SELECT AD, SOYAD FROM REZKISI WHERE KNO = ? ORDER BY SIRA, REZKISIID"),
                     {guest.reservation});
            QStringList names;
            while (guests.next()) {
                const QString first = guests.value(0).toString();
                const QString last = guests.value(1).toString();
                names << (options.surnameFirst ? last + u' ' + first : first + u' ' + last);
            }
            guests.finish();
            const QString joined = names.join(QStringLiteral(" / "));
            if (!names.isEmpty() && !joined.isEmpty()) {
                exec(QStringLiteral("UPDATE RES SET MADI1 = ? WHERE KNO = ?"), {joined, guest.reservation});
            }
        }
        if (!db.commit()) {
            RaiseError(QStringLiteral("Otel veritabanı hatası: ") + db.lastError().text());
        }
        return mid;
    } catch (...) {
        db.rollback();
        throw;
    }
}

void FrontOfficeDatabase::CheckInReservation(const ReservationGuest& guest, Prompter& prompter) {
    if (guest.room.isEmpty()) {
        RaiseError(QStringLiteral("Oda Tanımlı Olmadığı İçin CheckIn Yapılamaz !"));
    }
    if (guest.status != QLatin1String("R")) {
        RaiseError(QStringLiteral("Rezervasyon Durumu R Olmadan CheckIn Yapılamaz  !"));
    }
    QSqlQuery date = exec(QStringLiteral("SELECT TARIH FROM PTARIH"));
    const QDateTime programDate = date.next() ? date.value(0).toDateTime() : QDateTime();
    date.finish();
    if (guest.arrival != programDate) {
        RaiseError(QStringLiteral("Program Tarihi CheckIn Tarihinden Farklıdır !"));
    }
    QSqlQuery update = exec(statements_.checkIn(), {guest.reservation});
    if (update.numRowsAffected() == 1) {
        prompter.ShowMessage(QStringLiteral("Oda CheckIn Yapıldı"));
    }
}
