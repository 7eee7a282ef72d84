/*
 * Builds the SQL text of the front-office database for its two dialects, SQL Server and
 * PostgreSQL, and lets each method choose its wording by dialect_. Only the guest list carries
 * values with it. The caller prepares these texts and binds them. The check-in text has one
 * placeholder, and the counter and widening texts have none.
 */
#include "transfer/front_office_statements.h"

#include <QDateTime>

// The arrival day is the first and always-present value, and each filter that is set adds its
// clause and its value in the same order, so placeholders and values stay paired. For example,
// room "1" and status "R" give "… CITARIHI = ? AND RES.ODANO LIKE ? AND RES.DURUM = ?" with the
// values {arrival, "1%", "R"}.
BoundStatement FrontOfficeStatements::listReservations(const ReservationFilter& filter) const {
    BoundStatement statement{
        QStringLiteral("SELECT RES.ODANO, REZKISI.AD, REZKISI.SOYAD, REZKISI.SIRA, RES.KNO, RES.DURUM, "
                       "RES.CITARIHI, RES.COUTTARIHI, REZKISI.REZKISIID, REZKISI.MID "
                       "FROM REZKISI INNER JOIN RES ON REZKISI.KNO = RES.KNO WHERE RES.CITARIHI = ?"),
        {filter.arrival}};
    const QString like =
        dialect_ == FrontOfficeDialect::PostgreSQL ? QStringLiteral(" ILIKE ?") : QStringLiteral(" LIKE ?");
    const auto prefix = [&](const QString& column, const QString& text) {
        if (!text.isEmpty()) {
            statement.sql += QStringLiteral(" AND ") + column + like;
            statement.values << text + u'%';
        }
    };
    prefix(QStringLiteral("RES.ODANO"), filter.room);
    prefix(QStringLiteral("REZKISI.AD"), filter.firstName);
    prefix(QStringLiteral("REZKISI.SOYAD"), filter.surname);
    // Status is compared whole, not as a prefix like the three text filters.
    if (!filter.status.isEmpty()) {
        statement.sql += QStringLiteral(" AND RES.DURUM = ?");
        statement.values << filter.status;
    }
    statement.sql += QStringLiteral(" ORDER BY RES.ODANO, REZKISI.AD, REZKISI.SOYAD");
    return statement;
}

QString FrontOfficeStatements::reserveProfileNumber() const {
    // OUTPUT DELETED gives the value from before the update, while PostgreSQL's RETURNING gives
    // the new one, hence SIRANO - 1. A counter of 41 is stored as 42 and both return 41. A null
    // counter is stored as 1 and returns 0. Without a MISAFIR row, no row comes back.
    if (dialect_ == FrontOfficeDialect::SqlServer) {
        return QStringLiteral(
            "UPDATE SAYACLAR SET SIRANO = ISNULL(SIRANO,0) + 1 OUTPUT ISNULL(DELETED.SIRANO,0) "
            "WHERE [TABLENAME] = 'MISAFIR'");
    }
    return QStringLiteral("UPDATE SAYACLAR SET SIRANO = COALESCE(SIRANO,0) + 1 WHERE TABLENAME = 'MISAFIR' "
                          "RETURNING SIRANO - 1");
}

QStringList FrontOfficeStatements::widenImageColumns() const {
    if (dialect_ == FrontOfficeDialect::SqlServer) {
        return {QStringLiteral("ALTER TABLE MISAFIR ALTER COLUMN KIMLIKON NVARCHAR(250)"),
                QStringLiteral("ALTER TABLE MISAFIR ALTER COLUMN KIMLIKARKA NVARCHAR(250)")};
    }
    return {QStringLiteral("ALTER TABLE MISAFIR ALTER COLUMN KIMLIKON TYPE VARCHAR(250)"),
            QStringLiteral("ALTER TABLE MISAFIR ALTER COLUMN KIMLIKARKA TYPE VARCHAR(250)")};
}

// COALESCE makes a null room count as empty, so a reservation without a room, or one not in status
// R, is updated in no row.
QString FrontOfficeStatements::checkIn() const {
    return QStringLiteral(
        "UPDATE RES SET DURUM = 'I' WHERE DURUM = 'R' AND COALESCE(ODANO,'') <> '' AND KNO = ?");
}
