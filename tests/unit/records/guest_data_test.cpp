/*
 * Tests, run against each database backend, that every use of a guest record leaves an audit row,
 * that retention clears due pictures and masks due personal fields, that one desk's list follows
 * saves made at another, and that two processes saving at once never get the same number. Desk
 * bundles a scripted prompter, a reading form, a store and its list model over one program folder.
 * GuestDataTest's SetUp first points the folder at the chosen backend and only then builds a Desk.
 * The two-process test starts this same binary twice with a test filter and an environment
 * variable. Each child runs SaveAsADesk, which prints its new ids to standard output for the
 * parent to collect.
 */
#include "core/date_rules.h"
#include "core/eexception.h"
#include "core/reading_form.h"
#include "records/audit_trail.h"
#include "records/record_list_model.h"
#include "records/record_store.h"
#include "records/retention.h"
#include "records_backend.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

// One front desk: a store on the program folder's database with its list.
struct Desk {
    // Members are built in declaration order, so the prompter and form exist before the store that
    // takes the prompter, and the store exists before the model built on it.
    explicit Desk(const ProgramFolder& folder) : store(folder.settings, prompter, folder.path), model(store) {
        // The one-off column changes run before the records are opened, the same order the list
        // view fixture uses.
        store.runOneOffColumnChanges();
        store.openRecords();
    }
    // The form is cleared first so fields from an earlier save do not leak into this one. The
    // result is the id that SaveFormRecord wrote back into EDIT_KIMLIKID. It is 0 if that field is
    // empty or not a number.
    qint64 save(const QList<std::pair<QString, QString>>& texts, AuditAction action = AuditAction::Save) {
        form.clear();
        for (const auto& [name, text] : texts) {
            form.setText(name, text);
        }
        SaveFormRecord(store, form, action);
        return form.text(QStringLiteral("EDIT_KIMLIKID")).toLongLong();
    }
    // Ordering by ISLEMID gives the rows in the order they were written. Each row holds action,
    // record id, user and computer as text.
    QList<QStringList> auditRows() {
        QList<QStringList> rows;
        QSqlQuery query = store.exec(QStringLiteral(
            "SELECT ISLEM, KIMLIKID, KULLANICI, BILGISAYAR FROM KIMLIK_ISLEM ORDER BY ISLEMID"));
        while (query.next()) {
            rows << QStringList{query.value(0).toString(), query.value(1).toString(),
                                query.value(2).toString(), query.value(3).toString()};
        }
        return rows;
    }

    ScriptedPrompter prompter;
    ReadingForm form;
    HeardStore store;
    RecordListModel model;
};

// Runs the event loop until the condition holds or a generous limit passes.
bool waitFor(const std::function<bool()>& condition) {
    QDeadlineTimer limit(20000);
    while (!condition() && !limit.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return condition();
}

class GuestDataTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // UseBackend may record a fatal failure, for example when a server cannot be started.
        // Returning then keeps SetUp from building a Desk on an unusable connection.
        UseBackend(GetParam(), folder);
        if (HasFatalFailure()) {
            return;
        }
        desk = std::make_unique<Desk>(folder);
        // On failure the prompter's collected errors are printed, since they explain why the store
        // did not open.
        ASSERT_TRUE(desk->store.isOpen()) << desk->prompter.errors.join(u'\n').toStdString();
    }

    ProgramFolder folder;
    std::unique_ptr<Desk> desk;
};

// Each step should add exactly one audit row in this order: saving with the Read action logs Okuma
// rather than a save, then printing, a counted transfer, a delete, and finally a restore. The
// restore comes from the second deleteOrRestore, made after deleted rows are shown.
TEST_P(GuestDataTest, EveryUseOfARecordLeavesAnAuditRowWithItsChange) {
    const qint64 id = desk->save({{QStringLiteral("EDIT_ADI"), QStringLiteral("AYŞE")}}, AuditAction::Read);
    desk->store.logAction(AuditAction::Print, id);
    desk->store.countTransfer(id);
    desk->store.setCurrentId(id);
    desk->store.deleteOrRestore(desk->store.deleteOrRestoreRequest().value());
    desk->store.setShowDeleted(true);
    desk->store.setCurrentId(id);
    desk->store.deleteOrRestore(desk->store.deleteOrRestoreRequest().value());

    const AuditIdentity who = AuditIdentity::current();
    // A non-empty user keeps the row comparison below from passing on two empty identities.
    ASSERT_FALSE(who.user.isEmpty());
    const QString n = QString::number(id);
    const QList<QStringList> expected = {{QStringLiteral("Okuma"), n, who.user, who.computer},
                                         {QStringLiteral("Yazdırma"), n, who.user, who.computer},
                                         {QStringLiteral("Aktarma"), n, who.user, who.computer},
                                         {QStringLiteral("Silme"), n, who.user, who.computer},
                                         {QStringLiteral("Geri Alma"), n, who.user, who.computer}};
    EXPECT_EQ(desk->auditRows(), expected);
    // The trail is read for today only, with a limit of 100; all five rows must come back, newest
    // first.
    const QList<AuditEntry> listed =
        ReadAuditTrail(desk->store.database(), QDate::currentDate(), QDate::currentDate(), 100);
    ASSERT_EQ(listed.size(), 5);
    EXPECT_EQ(listed.front().action, QStringLiteral("Geri Alma")) << "newest first";
    EXPECT_TRUE(ReadAuditTrail(desk->store.database(), QDate::currentDate().addDays(1),
                               QDate::currentDate().addDays(2), 100)
                    .isEmpty());

    // Without its audit row a change is not written at all.
    desk->store.exec(QStringLiteral("DROP TABLE KIMLIK_ISLEM"));
    // With the audit table dropped the save must throw, and KIMLIK must still hold only the first
    // record, so the change and its audit row stand or fall together.
    EXPECT_THROW(desk->save({{QStringLiteral("EDIT_ADI"), QStringLiteral("VELİ")}}), EException);
    QSqlQuery count = desk->store.exec(QStringLiteral("SELECT COUNT(*) FROM KIMLIK"));
    ASSERT_TRUE(count.next());
    EXPECT_EQ(count.value(0).toInt(), 1);
}

// Limits here are 30 days for images and 90 for personal data. Worked through: YENI left 29 days
// ago, so nothing is due. RESIM left 31 days ago, so only its images go. ESKI (91 days) and KAYIT
// (no check-out, recorded 95 days ago) are both due. BEKLER is 200 days old but has 0 transfers,
// so it is kept. YABANCI is masked, but its file lies outside the picture folders. That gives 3
// masked and 1 kept for transfer.
TEST_P(GuestDataTest, RetentionDeletesImagesAndMasksDueRecordsOnly) {
    const QDateTime now = QDateTime::currentDateTime();
    QDir(folder.path).mkpath(QStringLiteral("Archive"));
    // Writes a small file into Archive and returns its absolute path. folder.path is concatenated
    // directly, so it already ends with a separator.
    auto picture = [&](const QString& name) {
        QFile file(folder.path + QStringLiteral("Archive/") + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("jpeg");
        return file.fileName();
    };
    // A picture outside the picture folders named by a row is never deleted.
    QTemporaryDir elsewhere;
    QFile foreign(elsewhere.path() + QStringLiteral("/keep.jpg"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.close();

    struct Row {
        const char* name;
        int checkOutDaysAgo; // -1: no check-out date, the record time counts
        int recordedDaysAgo;
        int transfers;
        QString front;
        bool imagesGone;
        bool masked;
    };
    const QList<Row> rows = {
        {"YENI", 29, 40, 1, picture("a.jpg"), false, false},                // inside both limits by its stay
        {"RESIM", 31, 40, 1, QStringLiteral("Archive/b.jpg"), true, false}, // relative path, images due
        {"ESKI", 91, 100, 1, picture("c.jpg"), true, true},                 // both due
        {"KAYIT", -1, 95, 1, picture("d.jpg"), true, true},      // no check-out: record time counts
        {"BEKLER", 200, 200, 0, picture("e.jpg"), false, false}, // waits for its transfer
        {"YABANCI", 95, 95, 2, foreign.fileName(), true, true},  // path elsewhere: only forgotten
    };
    // b.jpg is created separately because RESIM names it by a relative path. The file must exist
    // for the later check that retention removed it.
    picture(QStringLiteral("b.jpg"));
    QList<qint64> ids;
    for (const Row& row : rows) {
        const qint64 id = desk->save({{QStringLiteral("EDIT_ADI"), QString::fromLatin1(row.name)},
                                      {QStringLiteral("EDIT_TCNO"), QStringLiteral("12345678950")},
                                      {QStringLiteral("EDIT_DOGUMTARIHI"), QStringLiteral("05.08.1980")},
                                      {QStringLiteral("EDIT_ADRES"), QStringLiteral("Kordon 1")},
                                      {QStringLiteral("EDIT_CITARIHI"), QStringLiteral("01.01.2020")},
                                      {QStringLiteral("Edit_ODANO"), QStringLiteral("204")},
                                      {QStringLiteral("EDIT_ONYUZ"), row.front}});
        const QVariant checkOut =
            row.checkOutDaysAgo < 0 ? QVariant() : QVariant(now.addDays(-row.checkOutDaysAgo));
        // Saving stamps the record's times and transfer count itself, so the test overwrites them
        // afterwards to place each row in the past.
        desk->store.exec(
            QStringLiteral("UPDATE KIMLIK SET COUTTARIHI=?, KAYITZAMANI=?, AKTARILDI=? WHERE KIMLIKID=?"),
            {checkOut, now.addDays(-row.recordedDaysAgo), row.transfers, id});
        ids << id;
    }

    // A batch size of 2 is smaller than the three rows due for masking.
    RetentionPolicy policy;
    policy.imageDays = 30;
    policy.personalDays = 90;
    policy.programFolder = folder.path;
    policy.pictureFolders = {folder.path + QStringLiteral("Archive/")};
    policy.batchSize = 2;
    const RetentionOutcome outcome = ApplyRetention(desk->store.database(), desk->store.dialect().kind(),
                                                    policy, now, AuditIdentity::current());
    EXPECT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
    EXPECT_EQ(outcome.masked, 3);
    EXPECT_EQ(outcome.keptForTransfer, 1);
    EXPECT_FALSE(RetentionStatus(outcome).isEmpty());

    // A masked row has ADI replaced by "*" and TCNO, ADRES and DOGUMTARIHI set to null. Check-in
    // date and room number survive either way.
    for (int i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const QSqlRecord stored = desk->store.recordById(ids[i]);
        SCOPED_TRACE(row.name);
        EXPECT_EQ(stored.value(QStringLiteral("ONYUZ")).toString().isEmpty(), row.imagesGone);
        EXPECT_EQ(stored.value(QStringLiteral("ADI")).toString(),
                  row.masked ? QStringLiteral("*") : QString::fromLatin1(row.name));
        EXPECT_EQ(stored.value(QStringLiteral("TCNO")).isNull(), row.masked);
        EXPECT_EQ(stored.value(QStringLiteral("ADRES")).isNull(), row.masked);
        EXPECT_EQ(stored.value(QStringLiteral("DOGUMTARIHI")).isNull(), row.masked);
        // The stay stays for the statistics.
        EXPECT_EQ(DateTimeOfValue(stored.value(QStringLiteral("CITARIHI"))).date(), QDate(2020, 1, 1));
        EXPECT_EQ(stored.value(QStringLiteral("ODANO")).toString(), QStringLiteral("204"));
    }
    // On a server the saved pictures went into the database (the archived files became the desk's
    // copies in temp/): retention removes their rows there; the embedded database keeps its folder.
    const bool server = GetParam() != Backend::SQLite;
    EXPECT_EQ(QFileInfo::exists(folder.path + QStringLiteral("Archive/a.jpg")), !server);
    EXPECT_FALSE(QFileInfo::exists(folder.path + QStringLiteral("Archive/b.jpg")));
    EXPECT_FALSE(QFileInfo::exists(folder.path + QStringLiteral("Archive/c.jpg")));
    EXPECT_EQ(QFileInfo::exists(folder.path + QStringLiteral("Archive/e.jpg")), !server);
    EXPECT_TRUE(foreign.exists());
    for (int i = 0; server && i < rows.size(); ++i) {
        QSqlQuery held =
            desk->store.exec(QStringLiteral("SELECT COUNT(*) FROM KIMLIK_RESIM WHERE KIMLIKID=?"), {ids[i]});
        ASSERT_TRUE(held.next());
        const bool storedThere = QDir::isAbsolutePath(rows[i].front) && !rows[i].imagesGone;
        EXPECT_EQ(held.value(0).toInt(), storedThere ? 1 : 0) << rows[i].name;
    }

    // Only retention's own actions, whose names start with Saklama, are grouped. Masked rows count
    // under Maske and image-only rows under Resim, so RESIM alone gives Resim=1 and the three
    // masked rows are not counted there again.
    QSqlQuery audited =
        desk->store.exec(QStringLiteral("SELECT ISLEM, COUNT(*) FROM KIMLIK_ISLEM WHERE ISLEM LIKE "
                                        "'Saklama%' GROUP BY ISLEM ORDER BY ISLEM"));
    QStringList counts;
    while (audited.next()) {
        counts << audited.value(0).toString() + u'=' + audited.value(1).toString();
    }
    EXPECT_EQ(counts, (QStringList{QStringLiteral("Saklama Süresi: Maske=3"),
                                   QStringLiteral("Saklama Süresi: Resim=1")}));

    // A second run the same day finds nothing left to do.
    const RetentionOutcome again = ApplyRetention(desk->store.database(), desk->store.dialect().kind(),
                                                  policy, now, AuditIdentity::current());
    EXPECT_EQ(again.masked + again.imagesRemoved, 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, GuestDataTest, testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         BackendName);

// PostgreSQL's own driver hears the other desk's NOTIFY; through ODBC the desk polls the change counter,
// as it does on SQL Server.
class SeveralDesksList : public testing::TestWithParam<Backend> {};

// Both folders share one connection string, so both desks use one database. The filter KAYA must
// also admit KAYALI but not YILMAZ, so the list grows from 1 row to 2. The new row sits at index
// 1, and b's filter and current record are unchanged.
TEST_P(SeveralDesksList, ASaveAtOneDeskShowsInTheOtherDesksListKeepingItsFilterAndSelection) {
    ProgramFolder first;
    ProgramFolder second;
    UseBackend(GetParam(), first);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    second.setConnectionString(
        first.read(QStringLiteral("Kimlik Veritabani"), QStringLiteral("Connection String")));
    Desk a(first);
    Desk b(second);
    b.store.watchOtherDesks();
    const qint64 shown = b.save({{QStringLiteral("EDIT_SOYADI"), QStringLiteral("KAYA")}});
    b.model.setColumnFilter(QStringLiteral("SOYADI"), QStringLiteral("KAYA"));
    ASSERT_EQ(b.model.rowCount(), 1);

    const qint64 other = a.save({{QStringLiteral("EDIT_SOYADI"), QStringLiteral("KAYALI")}});
    a.save({{QStringLiteral("EDIT_SOYADI"), QStringLiteral("YILMAZ")}});
    EXPECT_TRUE(waitFor([&] { return b.model.rowCount() == 2; })) << "the other desk's guest is listed";
    EXPECT_EQ(b.model.rowOfId(other), 1);
    EXPECT_EQ(b.model.columnFilter(QStringLiteral("SOYADI")), QStringLiteral("KAYA"));
    EXPECT_EQ(b.store.currentId(), shown);

    // A deletion at the first desk leaves the second desk's list too.
    a.store.setCurrentId(other);
    a.store.deleteOrRestore(a.store.deleteOrRestoreRequest().value());
    EXPECT_TRUE(waitFor([&] { return b.model.rowCount() == 1; }));
}

INSTANTIATE_TEST_SUITE_P(Servers, SeveralDesksList,
                         testing::Values(Backend::PostgreSQL, Backend::OdbcPostgreSQL), BackendName);

// Saves records when run as one of the desks of the test below; skipped in a normal run.
TEST(SeveralDesks, SaveAsADesk) {
    const QString home = qEnvironmentVariable("VIZOR_TEST_DESK_HOME");
    if (home.isEmpty()) {
        GTEST_SKIP() << "started by TwoProcessesSavingAtOnceGetDistinctNumbers";
    }
    ProgramFolder folder;
    folder.setConnectionString(PostgresServer::connectionStringFor(home));
    Desk desk(folder);
    ASSERT_TRUE(desk.store.isOpen()) << desk.prompter.errors.join(u'\n').toStdString();
    // Each id goes on its own line of standard output for the parent to parse. The names MİSAFİR 0
    // to 39 are the same in both children.
    for (int i = 0; i < 40; ++i) {
        const qint64 id = desk.save({{QStringLiteral("EDIT_ADI"), QStringLiteral("MİSAFİR %1").arg(i)}});
        std::printf("%lld\n", static_cast<long long>(id));
    }
}

// The creator desk is built before the children start, so the tables already exist when the two
// desks race.
TEST(SeveralDesks, TwoProcessesSavingAtOnceGetDistinctNumbers) {
    ProgramFolder folder;
    UseBackend(Backend::PostgreSQL, folder);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    Desk creator(folder); // the tables exist before the desks race
    QList<QProcess*> desks;
    for (int i = 0; i < 2; ++i) {
        auto* process = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VIZOR_TEST_DESK_HOME"), PostgresServer::instance().socketFolder());
        process->setProcessEnvironment(env);
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=SeveralDesks.SaveAsADesk")});
        desks << process;
    }
    QList<qint64> numbers;
    for (QProcess* process : desks) {
        ASSERT_TRUE(process->waitForFinished(120000));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
        // Lines from the test framework's own output fail the number parse and are skipped, so
        // only printed ids are kept.
        for (const QByteArray& line : process->readAllStandardOutput().split('\n')) {
            bool ok = false;
            const qint64 id = line.trimmed().toLongLong(&ok);
            if (ok) {
                numbers << id;
            }
        }
        delete process;
    }
    // Two children with 40 saves each give 80 ids, all distinct. Both used the same 40 names, so
    // KIMLIK holds exactly 40 distinct ADI values.
    EXPECT_EQ(numbers.size(), 80);
    EXPECT_EQ(QSet<qint64>(numbers.begin(), numbers.end()).size(), 80) << "no number given twice";
    QSqlQuery count = creator.store.exec(QStringLiteral("SELECT COUNT(DISTINCT ADI) FROM KIMLIK"));
    ASSERT_TRUE(count.next());
    EXPECT_EQ(count.value(0).toInt(), 40) << "each desk's rows are its own";
}

} // namespace

int main(int argc, char** argv) {
    // A QCoreApplication is needed for the event loop that waitFor drives and for
    // applicationFilePath in the two-process test.
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
