#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The front-office database is SQL Server at a hotel; the tests run the same statements on
// PostgreSQL. Only these texts differ between the two.
enum class FrontOfficeDialect { SqlServer, PostgreSQL };

// The filters of the guest list: arrival day, and room, first name, surname, status when not empty.
struct ReservationFilter {
    QDate arrival;
    QString room;
    QString firstName;
    QString surname;
    QString status;
};

struct BoundStatement {
    QString sql;
    QVariantList values;
};

class FrontOfficeStatements {
public:
    explicit FrontOfficeStatements(FrontOfficeDialect dialect) : dialect_(dialect) {}
    FrontOfficeDialect dialect() const { return dialect_; }

    // The guests of the reservations arriving that day, ordered by room, first name and surname. The day
    // is bound as a date: a date-time would reach PostgreSQL with a time zone, which keeps the arrival
    // index out of use and moves midnight when the server's zone is another. The
    // text filters match the start of the column (on PostgreSQL without regard to case, as SQL
    // Server's usual collation compares).
    BoundStatement listReservations(const ReservationFilter& filter) const;
    // Advances the profile counter and returns the number it held (a null counter counts as 0) in one
    // statement, so two stations never receive the same number.
    QString reserveProfileNumber() const;
    // Widens the two image-path columns of MISAFIR to 250 characters.
    QStringList widenImageColumns() const;
    // Sets the reservation checked in when it is still reserved and has a room; one bound value: KNO.
    QString checkIn() const;

private:
    FrontOfficeDialect dialect_;
};
