#pragma once

#include "core/guest_record.h"
#include "transfer/front_office_statements.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <vector>

// One guest of a reservation as the guest list shows it. The numbers are null on an empty list.
struct ReservationGuest {
    QString room;         // RES.ODANO
    QVariant order;       // REZKISI.SIRA
    QString firstName;    // REZKISI.AD
    QString surname;      // REZKISI.SOYAD
    QVariant reservation; // RES.KNO
    QString status;       // RES.DURUM
    QDateTime arrival;    // RES.CITARIHI
    QDateTime departure;  // RES.COUTTARIHI
    QVariant guestId;     // REZKISI.REZKISIID
    QVariant profile;     // REZKISI.MID

    static ReservationGuest none();
};

// What the site chose for the profile write ([Rezervasyon] keys).
struct ProfileOptions {
    bool registryIntoAddress = true; // the registry's province and district into empty address columns
    QString address1Column = QStringLiteral("ADRES1");
    QString address2Column = QStringLiteral("ADRES2");
    bool rewriteGuestNames = true; // RES.MADI1 rebuilt from the reservation's guests
    bool surnameFirst = true;      // each name in MADI1 as surname, blank, first name
};

// The questions before a profile write, in the order they are asked; the second is empty when it is
// not asked.
struct ProfileQuestions {
    // "<guest> ait misafir kartı bulundu ; Kimlik Bilgilieri Üzerine yazılacak ?" or "… yaratılıp …"
    QString write;
    // "Misafir Tablosunda KIMLIKON alanı kısa geldi ;uzunluğu artırılsın mı  ? " when the picture's path
    // is longer than the profile's column
    QString widen;
};

// The operator's answers to those questions.
struct ProfileAnswers {
    bool write = false;
    bool widen = false;
};

// How a check-in ended: "Oda CheckIn Yapıldı" when exactly one reservation changed, else empty.
struct CheckInOutcome {
    QString message;
};

// The hotel's front-office database while the "Profile Aktar" window is open. Every value from the
// grid, the filters or the identity record reaches the server as a bound parameter.
class FrontOfficeDatabase {
public:
    // connectionString in its ADO form, a protected password opened with keyFile. Raises the
    // operator's message when the server cannot be reached.
    FrontOfficeDatabase(const QString& connectionString, const QString& programFolder,
                        const QString& keyFile);
    ~FrontOfficeDatabase();
    FrontOfficeDatabase(const FrontOfficeDatabase&) = delete;
    FrontOfficeDatabase& operator=(const FrontOfficeDatabase&) = delete;

    const FrontOfficeStatements& statements() const { return statements_; }

    std::vector<ReservationGuest> listReservations(const ReservationFilter& filter) const;

    // What the operator is asked before the record goes into the guest's profile.
    ProfileQuestions profileQuestions(const ReservationGuest& guest, const GuestRecord& identity) const;

    // Writes the identity record (a saved KIMLIK row) into the guest's profile, a new one when the
    // guest has none, links the profile to the guest and rewrites the reservation's guest names. The
    // profile write, the counter, the link and the names are one transaction: a failure leaves none
    // of them. Returns the profile number. A "no" to the write ends it with "Aktarım İptal Edildi"; a
    // "yes" to widening widens the picture columns and ends with "Misafir Tablosu Update Edildi
    // Aktarma İşlemini Tekrar Deneyiniz".
    qint64 transferProfile(const ReservationGuest& guest, const GuestRecord& identity,
                           const ProfileOptions& options, const ProfileAnswers& answers);

    // Refuses a guest without a room, a reservation not in status "R" and an arrival other than the
    // program date.
    CheckInOutcome checkIn(const ReservationGuest& guest);

    QSqlDatabase database() const;

private:
    // The guest's profile (MISAFIR), empty when there is none; found says which.
    QSqlRecord profileOf(const ReservationGuest& guest, bool* found) const;
    QList<QPair<QString, QVariant>> valuesWithAddress(const GuestRecord& identity, const QSqlRecord& profile,
                                                      bool found, const ProfileOptions& options) const;
    qint64 writeProfile(const ReservationGuest& guest, const GuestRecord& identity,
                        const QList<QPair<QString, QVariant>>& values, bool found,
                        const ProfileOptions& options);
    QSqlQuery exec(const QString& sql, const QVariantList& values = {}) const;

    QString connectionName_;
    FrontOfficeStatements statements_{FrontOfficeDialect::SqlServer};
};

// The MISAFIR columns and their values from a saved KIMLIK row, in the order they are written.
QList<QPair<QString, QVariant>> ProfileValues(const GuestRecord& identity);
