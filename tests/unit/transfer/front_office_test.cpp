/*
 * Exercises the front-office link against a PostgreSQL test server, once through each backend
 * connection string, plus the SQL Server statement texts, connection-string protection, a silent
 * server and the reservation list model. The FrontOffice fixture rebuilds the tables before every
 * test and opens a FrontOfficeDatabase. Most tests then pick a guest by first name and run the
 * profile window's sequence: the write question, the widen question only after a yes, then the
 * transfer. A ScriptedPrompter is given the answers and collects the questions asked, so each test
 * scripts one answer per question it expects. Results are read back from the tables.
 */
#include "config/app_settings.h"
#include "config/secret_box.h"
#include "core/eexception.h"
#include "core/guest_record.h"
#include "core/reading_form.h"
#include "front_office_fixture.h"
#include "records/connection_string.h"
#include "records/record_store.h"
#include "support/recording_window_system.h"
#include "transfer/field_map.h"
#include "transfer/front_office_connection.h"
#include "transfer/front_office_database.h"
#include "transfer/reservation_list_model.h"
#include "transfer/route_transfer.h"

#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QTcpServer>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

// The front office's questions asked in their order, as the "Profile Aktar" window asks them, then
// the write with the answers.
qint64 askAndTransfer(FrontOfficeDatabase& db, const ReservationGuest& guest, const GuestRecord& identity,
                      const ProfileOptions& options, Prompter& prompter) {
    // The questions are built from the guest and the identity before anything is written.
    const ProfileQuestions questions = db.profileQuestions(guest, identity);
    ProfileAnswers answers;
    answers.write = prompter.Confirm(questions.write);
    // Short-circuiting keeps the prompter from being asked to widen after a no or when there is no
    // widen question, so scripted answers are spent one per question actually asked; {true, true}
    // in the short-column test means write, then widen.
    answers.widen = answers.write && !questions.widen.isEmpty() && prompter.Confirm(questions.widen);
    return db.transferProfile(guest, identity, options, answers);
}

// Returns the EException text if the step throws one, or an empty string when it finishes; any
// other exception passes through to the test.
QString messageOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const EException& e) {
        return e.text();
    }
    return QString();
}

// Parameterised by Backend, so each TEST_P below runs once per connection kind listed at the
// instantiation.
class FrontOffice : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        const PostgresServer& server = PostgresServer::instance();
        // Stops the test with the server's own failure text before any table is touched.
        ASSERT_TRUE(server.failure().isEmpty()) << server.failure().toStdString();
        // Drops and recreates every fixture table, so each test starts with the counter at 1000,
        // only profile 500 and the five reservations.
        RunOnTestServer(kFrontOfficeSchema);
        db = open();
    }
    // Every call makes a new database object with its own connection; tests call it again after
    // altering a table and once per thread.
    std::unique_ptr<FrontOfficeDatabase> open() const {
        const PostgresServer& server = PostgresServer::instance();
        return std::make_unique<FrontOfficeDatabase>(
            GetParam() == Backend::PostgreSQL ? server.adoConnectionString() : server.odbcConnectionString(),
            folder.path, folder.path + QStringLiteral("secret.key"));
    }
    // The first value of a query on the front office.
    QVariant one(const QString& sql) const {
        QSqlQuery query(db->database());
        EXPECT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
        // No row gives an invalid QVariant, which reads as 0 or an empty string in the checks.
        return query.next() ? query.value(0) : QVariant();
    }
    // Lists today's reservations filtered by first name as a prefix and returns the first guest;
    // with none it records a failure and returns ReservationGuest::none() so the test can go on.
    ReservationGuest guest(const QString& firstName) const {
        for (const ReservationGuest& g :
             db->listReservations({QDate::currentDate(), {}, firstName, {}, {}})) {
            return g;
        }
        ADD_FAILURE() << "no guest " << firstName.toStdString();
        return ReservationGuest::none();
    }

    ProgramFolder folder;
    std::unique_ptr<FrontOfficeDatabase> db;
    ScriptedPrompter prompter;
};

TEST_P(FrontOffice, ListsTheGuestsOfTheDaysReservationsByTheFilters) {
    struct Case {
        ReservationFilter filter;
        QStringList firstNames;
    };
    const QDate today = QDate::currentDate();
    // Rows come ordered by room, then first name, so ALİ's empty room sorts before 101; the R
    // filter drops VELİ (status I), room 10 matches 101 and 102, lower-case yil still finds
    // YILMAZ, and tomorrow holds only ESRA.
    const std::vector<Case> cases = {
        {{today, {}, {}, {}, QStringLiteral("R")}, {"ALİ", "AHMET", "ZEYNEP", "JOHN"}},
        {{today, {}, {}, {}, {}}, {"ALİ", "AHMET", "ZEYNEP", "VELİ", "JOHN"}},
        {{today, QStringLiteral("10"), {}, {}, {}}, {"AHMET", "ZEYNEP", "VELİ"}},
        {{today, {}, {}, QStringLiteral("yil"), QStringLiteral("R")}, {"AHMET", "ZEYNEP"}},
        {{today, {}, QStringLiteral("Z"), {}, {}}, {"ZEYNEP"}},
        {{today.addDays(1), {}, {}, {}, QStringLiteral("R")}, {"ESRA"}},
        {{today, QStringLiteral("' OR 1=1 --"), {}, {}, {}}, {}},
    };
    // The last case's quote-and-comment room text must match nothing, showing it was taken as a
    // value and not as SQL.
    for (const Case& c : cases) {
        QStringList names;
        for (const ReservationGuest& g : db->listReservations(c.filter)) {
            names << g.firstName;
        }
        EXPECT_EQ(names, c.firstNames) << c.filter.room.toStdString() << c.filter.surname.toStdString();
    }
    const ReservationGuest john = guest(QStringLiteral("JOHN"));
    EXPECT_EQ(john.room, QStringLiteral("205"));
    EXPECT_EQ(john.profile.toInt(), 500);
    EXPECT_EQ(john.reservation.toInt(), 2);
    // CURRENT_DATE stored in a TIMESTAMP column reads back as midnight of that day.
    EXPECT_EQ(john.arrival, QDateTime(QDate::currentDate(), QTime(0, 0)));
    EXPECT_EQ(john.departure, QDateTime(QDate::currentDate().addDays(1), QTime(0, 0)));
}

TEST_P(FrontOffice, ANewProfileIsCreatedLinkedAndNamed) {
    const QString front = QStringLiteral("/srv/vizor/Archive/kimlik20250101.jpg");
    // Both a serial and a passport number, a TCNO, province and district but no address or birth
    // date, so each fallback below is exercised.
    const GuestRecord identity = IdentityRecord({
        {"ADI", "AHMET CAN"},
        {"SOYADI", "YILMAZ"},
        {"SERINO", "A12B34"},
        {"PASS_NO", "U1234567"},
        {"PASS_CINSIYET", "F"},
        {"PASS_UYRUK", "TUR"},
        {"TCNO", "12345678950"},
        {"NKO_IL", "ANKARA"},
        {"NKO_ILCE", "ÇANKAYA"},
        {"ONYUZ", front},
        {"BELGETIPI", "Pasaport"},
    });
    prompter.answers = {true};
    const qint64 mid = askAndTransfer(*db, guest(QStringLiteral("AHMET")), identity, {}, prompter);
    EXPECT_EQ(prompter.questions,
              QStringList{
                  QStringLiteral("AHMET YILMAZ ait misafir kartı yaratılıp kimlik bilgileri aktarılacak ?")});
    // The number is the counter's value before the increment: 1000 is taken and SAYACLAR moves to
    // 1001.
    EXPECT_EQ(mid, 1000);
    EXPECT_EQ(one(QStringLiteral("SELECT SIRANO FROM SAYACLAR")).toInt(), 1001);
    QSqlQuery profile(db->database());
    ASSERT_TRUE(profile.exec(QStringLiteral("SELECT * FROM MISAFIR WHERE MID = 1000")) && profile.next());
    const QSqlRecord row = profile.record();
    EXPECT_EQ(row.value("KIMLIKNO").toString(), QStringLiteral("U1234567")); // the passport number wins
    // F from PASS_CINSIYET is stored as K; the overwrite test shows M stored as E.
    EXPECT_EQ(row.value("CINSIYETI").toString(), QStringLiteral("K"));
    EXPECT_EQ(row.value("ADRES1").toString(), QStringLiteral("ANKARA")); // no address: the province
    EXPECT_EQ(row.value("ADRES2").toString(), QStringLiteral("ÇANKAYA"));
    EXPECT_EQ(row.value("ULKE").toString(), QStringLiteral("TUR"));
    EXPECT_EQ(row.value("VATNO").toString(), QStringLiteral("12345678950"));
    EXPECT_EQ(row.value("KIMLIKON").toString(), front);
    EXPECT_EQ(row.value("EMAIL").toString(), QString()); // an empty text, not null
    EXPECT_FALSE(row.value("EMAIL").isNull());
    // With no birth date in the identity the column gets 30.12.1899 rather than null.
    EXPECT_EQ(row.value("DOGUMTARIHI").toDateTime(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    // The guest row is linked to the new profile and its first name rewritten to the identity's
    // AHMET CAN, which is why this query finds it.
    EXPECT_EQ(one(QStringLiteral("SELECT MID FROM REZKISI WHERE AD = 'AHMET CAN'")).toInt(), 1000);
    // MADI1 lists every guest of reservation 1, surname first by default, joined by " / ", with
    // ZEYNEP's row unchanged.
    EXPECT_EQ(one(QStringLiteral("SELECT MADI1 FROM RES WHERE KNO = 1")).toString(),
              QStringLiteral("YILMAZ AHMET CAN / YILMAZ ZEYNEP"));
}

// The record as the desk stores it (the embedded database) reaches the profile with its date.
TEST_P(FrontOffice, TheStoredRecordOfTheDeskTravels) {
    // The desk's own record store in the test's program folder; its complaints land in
    // prompter.errors.
    HeardStore store(folder.settings, prompter, folder.path);
    store.openRecords();
    ReadingForm form;
    for (const auto& [edit, text] : {std::pair{"EDIT_ADI", "ZEYNEP"},
                                     {"EDIT_SOYADI", "YILMAZ"},
                                     {"EDIT_DOGUMTARIHI", "12.05.1980"},
                                     {"EDIT_PASS_CINSIYET", "F"},
                                     {"EDIT_TELEFON", "0555 111 22 33"},
                                     {"EDIT_ADRES", "Gül Sok. 5"}}) {
        // The birth date goes in as 12.05.1980 text and must reach the profile as a date.
        form.setText(QString::fromLatin1(edit), QString::fromUtf8(text));
    }
    ASSERT_TRUE(store.save(RecordOfForm(form)).saved());
    // An empty current record after a save means the store refused it; the collected messages are
    // printed.
    ASSERT_FALSE(store.currentRecord().isEmpty()) << prompter.errors.join(u'\n').toStdString();
    // No target window open and a front office set: the route opens the profile window for the saved
    // row, which asks and writes as the operator chose.
    AppSettings values;
    values.frontOfficeConnection = QStringLiteral("Provider=PostgreSQL;Host=otel");
    RecordingWindowSystem windows;
    FieldMap sendList;
    qint64 written = -1;
    RouteTransfer transfer(
        store, TransferRouteParts{folder.settings, values, windows, sendList, [&](const GuestRecord& record) {
                                      written = askAndTransfer(*db, guest(QStringLiteral("ZEYNEP")), record,
                                                               {}, prompter);
                                  }});
    prompter.answers = {true};
    const TransferOutcome outcome = transfer.TransferRecord();
    EXPECT_EQ(written, 1000);
    EXPECT_FALSE(outcome.sent) << "the profile window counts what it writes";
    // The text date arrives as a date, the telephone as TEL1, the address as ADRES1 and F as K.
    EXPECT_EQ(one(QStringLiteral("SELECT DOGUMTARIHI FROM MISAFIR WHERE MID = 1000")).toDateTime(),
              QDateTime(QDate(1980, 5, 12), QTime(0, 0)));
    EXPECT_EQ(one(QStringLiteral("SELECT TEL1 FROM MISAFIR WHERE MID = 1000")).toString(),
              QStringLiteral("0555 111 22 33"));
    EXPECT_EQ(one(QStringLiteral("SELECT ADRES1 FROM MISAFIR WHERE MID = 1000")).toString(),
              QStringLiteral("Gül Sok. 5"));
    EXPECT_EQ(one(QStringLiteral("SELECT CINSIYETI FROM MISAFIR WHERE MID = 1000")).toString(),
              QStringLiteral("K"));
}

TEST_P(FrontOffice, AnExistingProfileIsOverwrittenUnderItsNumber) {
    // A serial number but no passport number, and an address besides province and district;
    // IdentityRecord turns the QDateTime into dd.MM.yyyy text.
    const GuestRecord identity =
        IdentityRecord({{"ADI", "JOHN"},
                        {"SOYADI", "SMITH"},
                        {"SERINO", "X99"},
                        {"PASS_CINSIYET", "M"},
                        {"ADRES", "Baker Street 221B"},
                        {"NKO_IL", "LONDON"},
                        {"NKO_ILCE", "WESTMINSTER"},
                        {"DOGUMTARIHI", QDateTime(QDate(1980, 5, 12), QTime(0, 0))}});
    prompter.answers = {true};
    ProfileOptions options;
    // Given name first, so MADI1 becomes JOHN SMITH.
    options.surnameFirst = false;
    // JOHN already links profile 500, so that number is returned and none is drawn.
    EXPECT_EQ(askAndTransfer(*db, guest(QStringLiteral("JOHN")), identity, options, prompter), 500);
    EXPECT_EQ(prompter.questions,
              QStringList{QStringLiteral(
                  "JOHN SMITH ait misafir kartı bulundu ; Kimlik Bilgilieri Üzerine yazılacak ?")});
    // Counter unchanged and still a single profile: the row was updated, not added.
    EXPECT_EQ(one(QStringLiteral("SELECT SIRANO FROM SAYACLAR")).toInt(), 1000);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM MISAFIR")).toInt(), 1);
    // With an address present ADRES1 holds it and ADRES2 the district; the province is not used.
    EXPECT_EQ(one(QStringLiteral("SELECT ADRES1 FROM MISAFIR")).toString(),
              QStringLiteral("Baker Street 221B"));
    EXPECT_EQ(one(QStringLiteral("SELECT ADRES2 FROM MISAFIR")).toString(), QStringLiteral("WESTMINSTER"));
    // Without PASS_NO the serial number becomes KIMLIKNO.
    EXPECT_EQ(one(QStringLiteral("SELECT KIMLIKNO FROM MISAFIR")).toString(), QStringLiteral("X99"));
    EXPECT_EQ(one(QStringLiteral("SELECT CINSIYETI FROM MISAFIR")).toString(), QStringLiteral("E"));
    EXPECT_EQ(one(QStringLiteral("SELECT DOGUMTARIHI FROM MISAFIR")).toDateTime(),
              QDateTime(QDate(1980, 5, 12), QTime(0, 0)));
    EXPECT_EQ(one(QStringLiteral("SELECT MADI1 FROM RES WHERE KNO = 2")).toString(),
              QStringLiteral("JOHN SMITH"));
}

TEST_P(FrontOffice, NothingIsWrittenWhenTheOperatorSaysNoOrAStatementFails) {
    const GuestRecord identity = IdentityRecord({{"ADI", "AHMET"}, {"SOYADI", "YILMAZ"}});
    // No answers are scripted, and the transfer is expected to throw the cancel message.
    EXPECT_EQ(messageOf([&] { askAndTransfer(*db, guest(QStringLiteral("AHMET")), identity, {}, prompter); }),
              QStringLiteral("Aktarım İptal Edildi"));
    // A surname too long for REZKISI fails after the counter and the profile: all of it is undone.
    const GuestRecord tooLong = IdentityRecord({{"ADI", "AHMET"}, {"SOYADI", QString(40, u'Y')}});
    prompter.answers = {true};
    // The failure surfaces as an EException whose text starts with the front-office database error
    // heading.
    EXPECT_TRUE(messageOf([&] {
                    askAndTransfer(*db, guest(QStringLiteral("AHMET")), tooLong, {}, prompter);
                }).startsWith(QStringLiteral("Otel veritabanı hatası")));
    // Counter, profiles and links are as the fixture left them: the failed transfer spent no
    // number and left no profile or link.
    EXPECT_EQ(one(QStringLiteral("SELECT SIRANO FROM SAYACLAR")).toInt(), 1000);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM MISAFIR")).toInt(), 1);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM REZKISI WHERE MID IS NOT NULL")).toInt(), 1);
}

TEST_P(FrontOffice, AShortImageColumnIsWidenedOnRequest) {
    // Narrows KIMLIKON to 20 characters through a separate connection, so a 60-character image
    // path no longer fits.
    RunOnTestServer({QStringLiteral("ALTER TABLE MISAFIR ALTER COLUMN KIMLIKON TYPE VARCHAR(20)")});
    db = open();
    const GuestRecord identity =
        IdentityRecord({{"ADI", "AHMET"}, {"SOYADI", "YILMAZ"}, {"ONYUZ", QString(60, u'k')}});
    // Yes to the write, then yes to widening.
    prompter.answers = {true, true};
    // After widening, the transfer stops and asks to be retried instead of going on in the same
    // call.
    EXPECT_EQ(messageOf([&] { askAndTransfer(*db, guest(QStringLiteral("AHMET")), identity, {}, prompter); }),
              QStringLiteral("Misafir Tablosu Update Edildi Aktarma İşlemini Tekrar Deneyiniz"));
    EXPECT_EQ(prompter.questions.last(),
              QStringLiteral("Misafir Tablosunda KIMLIKON alanı kısa geldi ;uzunluğu artırılsın mı  ? "));
    EXPECT_EQ(one(QStringLiteral("SELECT SIRANO FROM SAYACLAR")).toInt(), 1000); // no number spent
    // Reopened after the widening, a single yes now suffices and the full 60-character path is
    // stored under 1000.
    db = open();
    prompter.answers = {true};
    EXPECT_EQ(askAndTransfer(*db, guest(QStringLiteral("AHMET")), identity, {}, prompter), 1000);
    EXPECT_EQ(one(QStringLiteral("SELECT KIMLIKON FROM MISAFIR WHERE MID = 1000")).toString(),
              QString(60, u'k'));
}

TEST_P(FrontOffice, CheckInRefusesWhatCannotBeCheckedIn) {
    // ALİ has no room and VELİ is already checked in; each refusal is an EException with its own
    // text.
    const std::vector<std::pair<const char*, QString>> refusals = {
        {"ALİ", QStringLiteral("Oda Tanımlı Olmadığı İçin CheckIn Yapılamaz !")},
        {"VELİ", QStringLiteral("Rezervasyon Durumu R Olmadan CheckIn Yapılamaz  !")},
    };
    for (const auto& [name, message] : refusals) {
        EXPECT_EQ(messageOf([&] { db->checkIn(guest(QString::fromUtf8(name))); }), message);
    }
    // ESRA is the only guest arriving tomorrow, while the program date in PTARIH is today.
    auto esra = db->listReservations({QDate::currentDate().addDays(1), {}, {}, {}, {}}).at(0);
    EXPECT_EQ(messageOf([&] { db->checkIn(esra); }),
              QStringLiteral("Program Tarihi CheckIn Tarihinden Farklıdır !"));

    const ReservationGuest ahmet = guest(QStringLiteral("AHMET"));
    // A successful check-in returns its message and sets DURUM to I.
    EXPECT_EQ(db->checkIn(ahmet).message, QStringLiteral("Oda CheckIn Yapıldı"));
    EXPECT_EQ(one(QStringLiteral("SELECT DURUM FROM RES WHERE KNO = 1")).toString(), QStringLiteral("I"));
    // The list still shows "R"; a second check-in changes nothing and says nothing.
    EXPECT_EQ(db->checkIn(ahmet).message, QString());
}

TEST_P(FrontOffice, TwoStationsCreatingProfilesAtOnceGetDistinctNumbers) {
    QStringList guests;
    for (int i = 0; i < 16; ++i) {
        // Each row gets SIRA i and first name G followed by i, with no profile linked.
        guests << QStringLiteral("(6, %1, 'G%1', 'KALABALIK', NULL)").arg(i);
    }
    RunOnTestServer(
        {QStringLiteral("INSERT INTO RES VALUES (6, '300', 'R', CURRENT_DATE, CURRENT_DATE + 1, '')"),
         QStringLiteral("INSERT INTO REZKISI (KNO, SIRA, AD, SOYAD, MID) VALUES ") + guests.join(u',')});
    const std::vector<ReservationGuest> listed =
        db->listReservations({QDate::currentDate(), QStringLiteral("300"), {}, {}, {}});
    // Room 300 belongs only to reservation 6, so exactly its 16 guests are listed.
    ASSERT_EQ(listed.size(), 16u);
    std::vector<qint64> numbers(listed.size());
    // Each station opens its own connection and prompter and takes every other guest from its
    // starting index, so the two threads write disjoint slots of numbers.
    auto station = [&](size_t first) {
        std::unique_ptr<FrontOfficeDatabase> own = open();
        ScriptedPrompter yes;
        for (size_t i = first; i < listed.size(); i += 2) {
            yes.answers = {true};
            const GuestRecord identity =
                IdentityRecord({{"ADI", listed[i].firstName}, {"SOYADI", "KALABALIK"}});
            ProfileOptions options;
            options.rewriteGuestNames = false;
            numbers[i] = askAndTransfer(*own, listed[i], identity, options, yes);
        }
    };
    std::thread a(station, 0);
    std::thread b(station, 1);
    a.join();
    b.join();
    // Sixteen distinct numbers, sixteen distinct links and a counter at 1016 show no number was
    // handed out twice and the counter moved once per profile.
    const QSet<qint64> distinct(numbers.begin(), numbers.end());
    EXPECT_EQ(distinct.size(), 16);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(DISTINCT MID) FROM REZKISI WHERE KNO = 6")).toInt(), 16);
    EXPECT_EQ(one(QStringLiteral("SELECT SIRANO FROM SAYACLAR")).toInt(), 1016);
}

// Runs every FrontOffice test once with the server's ADO-style string and once with its ODBC
// string, named by BackendName.
INSTANTIATE_TEST_SUITE_P(Backends, FrontOffice, testing::Values(Backend::PostgreSQL, Backend::OdbcPostgreSQL),
                         BackendName);

TEST(FrontOfficeStatements, SqlServerTexts) {
    const FrontOfficeStatements sqlServer(FrontOfficeDialect::SqlServer);
    // One statement increments the counter and outputs its old value, treating null as 0: a SIRANO
    // of 1000 yields 1000 and leaves 1001.
    EXPECT_EQ(
        sqlServer.reserveProfileNumber(),
        QStringLiteral("UPDATE SAYACLAR SET SIRANO = ISNULL(SIRANO,0) + 1 OUTPUT ISNULL(DELETED.SIRANO,0) "
                       "WHERE [TABLENAME] = 'MISAFIR'"));
    // Both image columns are widened to 250 characters.
    EXPECT_EQ(sqlServer.widenImageColumns(),
              (QStringList{QStringLiteral("ALTER TABLE MISAFIR ALTER COLUMN KIMLIKON NVARCHAR(250)"),
                           QStringLiteral("ALTER TABLE MISAFIR ALTER COLUMN KIMLIKARKA NVARCHAR(250)")}));
    const BoundStatement list =
        sqlServer.listReservations({QDate(2025, 3, 1), QStringLiteral("1"), QStringLiteral("a"),
                                    QStringLiteral("b"), QStringLiteral("R")});
    EXPECT_EQ(list.sql,
              QStringLiteral("SELECT RES.ODANO, REZKISI.AD, REZKISI.SOYAD, REZKISI.SIRA, RES.KNO, RES.DURUM, "
                             "RES.CITARIHI, RES.COUTTARIHI, REZKISI.REZKISIID, REZKISI.MID FROM REZKISI "
                             "INNER JOIN RES ON REZKISI.KNO = RES.KNO WHERE RES.CITARIHI = ? AND RES.ODANO "
                             "LIKE ? AND REZKISI.AD LIKE ? AND REZKISI.SOYAD LIKE ? AND RES.DURUM = ? "
                             "ORDER BY RES.ODANO, REZKISI.AD, REZKISI.SOYAD"));
    // Filters are bound in placeholder order; each text filter gets a trailing % for a prefix
    // match, while date and status match exactly.
    EXPECT_EQ(list.values, (QVariantList{QDate(2025, 3, 1), QStringLiteral("1%"), QStringLiteral("a%"),
                                         QStringLiteral("b%"), QStringLiteral("R")}));
}

TEST(FrontOfficeConnection, ThePasswordIsStoredProtectedAndClearTextIsStillRead) {
    ProgramFolder folder;
    const QString key = folder.path + QStringLiteral("keys/secret.key");
    // The quoted password holds a semicolon, a double quote and a non-ASCII letter, so quoting and
    // encoding must survive the round trip.
    const QString typed = QStringLiteral(
        "Provider=SQLOLEDB.1;Data Source=otel,1433;Initial Catalog=FO;User ID=sa;Password='Gİz;li\"1'");
    StoreFrontOfficeConnection(folder.settings, typed, key);
    const QString stored = folder.read(QStringLiteral("Quorvel Otel"), QStringLiteral("ConnectionStr"));
    EXPECT_FALSE(stored.contains(QStringLiteral("Gİz"))) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("Password=secretbox:")));
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // No group or other permission bit may be set on the key file.
    EXPECT_EQ(QFile::permissions(key) & others, QFile::Permissions());
    EXPECT_TRUE(QFile::permissions(key) & QFile::ReadOwner);
    EXPECT_EQ(ParseConnectionPairs(UnprotectConnectionString(stored, key)).value(QStringLiteral("password")),
              QStringLiteral("Gİz;li\"1"));
    // A string without a protected password comes back unchanged.
    EXPECT_EQ(UnprotectConnectionString(typed, key), typed); // clear text as it was
    // Another user's key does not open it.
    EXPECT_THROW(UnprotectConnectionString(stored, folder.path + QStringLiteral("other.key")), EException);
    // Once other.key exists as a real key, the stored password must still fail to open with it.
    ProtectSecret(QStringLiteral("x"), folder.path + QStringLiteral("other.key"));
    EXPECT_THROW(UnprotectConnectionString(stored, folder.path + QStringLiteral("other.key")), EException);
    // An ODBC string keeps its braces.
    const QString odbc = QStringLiteral("Driver={FreeTDS};Server=otel;Pwd={a;b}}c};");
    // Braced values, including the doubled closing brace, come back exactly as written.
    EXPECT_EQ(UnprotectConnectionString(ProtectConnectionString(odbc, key), key), odbc);
}

// A server address that takes the connection and then never answers: the window gets its message
// after the connect time-out, naming the server and never the password.
TEST(FrontOfficeConnection, ASilentServerEndsInAMessageNamingIt) {
    // Listens, but the test never reads or writes on its connections.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    ProgramFolder folder;
    const QString text =
        QStringLiteral("Provider=PostgreSQL;Host=127.0.0.1;Port=%1;Database=fo;User ID=u;Password=Gizli99")
            .arg(silent.serverPort());
    // The constructor connects, so building the object alone must throw.
    const QString message = messageOf([&] { FrontOfficeDatabase(text, folder.path, folder.path + "k.key"); });
    EXPECT_TRUE(message.startsWith(
        QStringLiteral("Otel veritabanına bağlanılamadı: 127.0.0.1:%1.").arg(silent.serverPort())))
        << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("Gizli99")));
}

TEST(ReservationList, RefusesChangesFindsByPrefixAndColoursEveryOtherRow) {
    QStringList refusals;
    // Refusal texts go to this callback, collected for the check below.
    ReservationListModel model([&](const QString& why) { refusals << why; });
    std::vector<ReservationGuest> guests(3, ReservationGuest::none());
    guests[0].surname = QStringLiteral("AK");
    guests[1].surname = QStringLiteral("YILDIZ");
    guests[2].surname = QStringLiteral("yılmaz");
    model.setGuests(guests);
    EXPECT_FALSE(
        model.setData(model.index(0, ReservationListModel::SOYAD), QStringLiteral("X"), Qt::EditRole));
    EXPECT_FALSE(model.removeRows(0, 1));
    EXPECT_EQ(refusals, (QStringList{QStringLiteral("Değiştirilemez"), QStringLiteral("Silinemez")}));
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    // Returns the first row whose column starts with the text, ignoring case: yil finds YILDIZ
    // before yılmaz, YILM and yılm both find yılmaz, b finds nothing (-1).
    EXPECT_EQ(model.locate(ReservationListModel::SOYAD, QStringLiteral("yil")), 1);
    EXPECT_EQ(model.locate(ReservationListModel::SOYAD, QStringLiteral("YILM")), 2);
    EXPECT_EQ(model.locate(ReservationListModel::SOYAD, QStringLiteral("yılm")), 2);
    EXPECT_EQ(model.locate(ReservationListModel::SOYAD, QStringLiteral("b")), -1);
    // Only odd rows get the pink background; even rows return no value.
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::BackgroundRole).isValid());
    EXPECT_EQ(model.data(model.index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(255, 196, 196));
    EXPECT_FALSE(model.data(model.index(2, 0), Qt::BackgroundRole).isValid());
}

} // namespace

int main(int argc, char** argv) {
    // Qt's SQL classes need an application object, so it is created before any test runs.
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
