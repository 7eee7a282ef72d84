// Guest data: retention over a large table, the audit row's share of a save, and how soon a record
// saved at one desk shows in the other desk's list.
//   guest_data_bench [ROWS] [DUE] [POSTGRESQL SOCKET FOLDER]
//   (default 200000 rows with 10000 due on a fresh SQLite file; the desk figure needs the server)
#include "config/settings.h"
#include "core/guest_record.h"
#include "core/reading_form.h"
#include "records/audit_trail.h"
#include "records/record_list_model.h"
#include "records/record_store.h"
#include "records/retention.h"
#include "timing.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Settings is declared before store, so it is built first and is complete when the RecordStore
// constructor receives it.
struct Desk {
    Desk(const QString& home, const QString& connection) : settings(home), store(settings, home) {
        // An error of the store is printed; its questions are answered No.
        QObject::connect(&store, &RecordStore::notice, &store, [](const RecordNotice& notice) {
            if (notice.kind == RecordNotice::Kind::Error) {
                std::fprintf(stderr, "%s\n", qPrintable(notice.text));
            }
        });
        // With an empty connection nothing is written, and the store opens on whatever the
        // settings already hold; main's first desk takes this path.
        if (!connection.isEmpty()) {
            settings.WriteSetting(kMainSettings, QStringLiteral("Kimlik Veritabani"),
                                  QStringLiteral("Connection String"), connection);
        }
        store.runOneOffColumnChanges();
        store.openRecords();
    }
    // The form is cleared first so no field from the previous save carries over. The id of the
    // stored record is returned.
    qint64 save(const QString& name) {
        form.clear();
        form.setText(QStringLiteral("EDIT_ADI"), name);
        form.setText(QStringLiteral("EDIT_SOYADI"), QStringLiteral("YILMAZ"));
        form.setText(QStringLiteral("EDIT_TCNO"), QStringLiteral("12345678950"));
        return store.save(RecordOfForm(form)).id;
    }
    Settings settings;
    ReadingForm form;
    RecordStore store;
};

// A row's change with and without its audit row, each in its own transaction, in alternating rounds.
void auditShare(Desk& desk) {
    const AuditIdentity who = AuditIdentity::current();
    const QString update = QStringLiteral("UPDATE KIMLIK SET ADRES=? WHERE KIMLIKID=?");
    const qint64 id = desk.save(QStringLiteral("AYŞE"));
    // Each call runs 100 transactions on the one record saved above and returns the milliseconds
    // per transaction. The address text includes round and i, so every UPDATE writes a new value.
    auto change = [&](bool audited, int round) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 100; ++i) {
            desk.store.inTransaction([&] {
                desk.store.exec(update, {QStringLiteral("Adres %1 %2").arg(round).arg(i), id});
                if (audited) {
                    desk.store.exec(kAuditInsert, AuditValues(who, AuditAction::Save, id));
                }
            });
        }
        return msSince(timer) / 100;
    };
    std::vector<double> with, without, saves;
    for (int round = 0; round < 11; ++round) {
        // Even rounds time the audited change first and odd rounds the unaudited one first, so
        // over 11 rounds each order leads five or six times.
        if (round % 2 == 0) {
            with.push_back(change(true, round));
            without.push_back(change(false, round));
        } else {
            without.push_back(change(false, round));
            with.push_back(change(true, round));
        }
        QElapsedTimer timer;
        timer.start();
        // Twenty whole saves per round give the figure that the audit row's cost is set against.
        for (int i = 0; i < 20; ++i) {
            desk.save(QStringLiteral("MEHMET"));
        }
        saves.push_back(msSince(timer) / 20);
    }
    // For example, a = 0.30 ms, b = 0.25 ms and a save of 2.0 ms print a ratio of 1.2, +20%, and a
    // share of 0.05 / 2.0 = 2.5%.
    const double a = median(with), b = median(without);
    std::printf("audit row: change %.3f ms with it, %.3f ms without (ratio %.3f, +%.1f%%); a whole save "
                "%.3f ms, of which the audit row %.1f%%\n",
                a, b, a / b, (a / b - 1) * 100, median(saves), (a - b) / median(saves) * 100);
}

// All rows go in under one transaction through one prepared statement, with values bound by
// position in column order. AKTARILDI is the literal 1 in the SQL.
void fill(Desk& desk, qint64 rows, qint64 due) {
    const QDateTime now = QDateTime::currentDateTime();
    QSqlDatabase db = desk.store.database();
    db.transaction();
    QSqlQuery insert(db);
    insert.prepare(
        QStringLiteral("INSERT INTO KIMLIK (ADI, SOYADI, TCNO, DOGUMTARIHI, ADRES, ONYUZ, KAYITZAMANI, "
                       "COUTTARIHI, TARIH, SILINDI, AKTARILDI) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"));
    // With 200000 rows and 10000 due, step is 20, so rows 0, 20, …, 199980 are dated 400 days
    // back; that is exactly 10000 rows, since i / 20 stays below 10000. With due 0 no row is old.
    // With due above rows, step is 1 and the first due rows, here all of them, are old.
    const qint64 step = std::max<qint64>(1, rows / std::max<qint64>(1, due));
    for (qint64 i = 0; i < rows; ++i) {
        const bool old = i % step == 0 && i / step < due;
        const QDateTime when = now.addDays(old ? -400 : -(i % 300));
        insert.addBindValue(QStringLiteral("ALİ"));
        insert.addBindValue(QStringLiteral("KAYA%1").arg(i % 977));
        insert.addBindValue(QStringLiteral("12345678950"));
        insert.addBindValue(QDateTime(QDate(1980, 1, 1), QTime(0, 0)));
        insert.addBindValue(QStringLiteral("Kordon %1").arg(i));
        insert.addBindValue(QStringLiteral("Archive/yok%1.jpg").arg(i));
        insert.addBindValue(when);
        insert.addBindValue(when);
        insert.addBindValue(QDateTime(when.date(), QTime(0, 0)));
        insert.addBindValue(desk.store.dialect().boolValue(false));
        insert.exec();
    }
    db.commit();
}

// Ours in the background on its own connection while the desk keeps saving; the reference is one
// plain UPDATE of the same rows on a copy of the table.
void retention(Desk& desk, const QString& home, qint64 rows, qint64 due) {
    QElapsedTimer filling;
    filling.start();
    fill(desk, rows, due);
    // The reference's table is a copy with the same indexes, which masking must keep up to date too.
    desk.store.exec(QStringLiteral("CREATE TABLE KOPYA AS SELECT * FROM KIMLIK"));
    QStringList indexes;
    QSqlQuery listed = desk.store.exec(QStringLiteral(
        "SELECT sql FROM sqlite_master WHERE type='index' AND tbl_name='KIMLIK' AND sql IS NOT NULL"));
    while (listed.next()) {
        indexes << listed.value(0)
                       .toString()
                       .replace(QStringLiteral("KIMLIK_"), QStringLiteral("KOPYA_"))
                       .replace(QStringLiteral(" ON KIMLIK"), QStringLiteral(" ON KOPYA"));
    }
    for (const QString& index : indexes) {
        desk.store.exec(index);
    }
    std::printf("table: %lld rows, %lld due, filled in %.1f s\n", static_cast<long long>(rows),
                static_cast<long long>(due), msSince(filling) / 1000);

    RetentionPolicy policy;
    policy.personalDays = 365;
    policy.programFolder = home;
    policy.pictureFolders = {home + QStringLiteral("Archive/")};
    // The batch size is taken from GUEST_BENCH_BATCH only when it is a positive number; otherwise
    // the policy keeps its own.
    if (const int batch = qEnvironmentVariableIntValue("GUEST_BENCH_BATCH"); batch > 0) {
        policy.batchSize = batch;
    }
    const QString source = desk.store.database().connectionName();
    const DialectKind kind = desk.store.dialect().kind();
    QElapsedTimer timer;
    timer.start();
    // The retention runs on a pool thread with its own cloned connection named "bench-retention".
    // The lambda captures source, kind and policy by reference; they stay alive because result()
    // is awaited before this function returns.
    auto work = QtConcurrent::run([&] {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(source, QStringLiteral("bench-retention"));
        db.open();
        const RetentionOutcome outcome =
            ApplyRetention(db, kind, policy, QDateTime::currentDateTime(), AuditIdentity::current());
        db.close();
        return outcome;
    });
    std::vector<double> saveMs;
    // A save is attempted about every 20 ms while retention works, each timed on its own. Setting
    // GUEST_BENCH_ALONE skips them, and the thread then just waits in result().
    while (!work.isFinished() && !qEnvironmentVariableIsSet("GUEST_BENCH_ALONE")) {
        QElapsedTimer one;
        one.start();
        desk.save(QStringLiteral("VELİ"));
        saveMs.push_back(msSince(one));
        QThread::msleep(20);
    }
    const RetentionOutcome outcome = work.result();
    const double ours = msSince(timer);
    // The named connection is removed only after the pool thread has closed its handle and
    // returned.
    QSqlDatabase::removeDatabase(QStringLiteral("bench-retention"));

    QElapsedTimer plain;
    plain.start();
    // The cutoff is 365 days, matching personalDays. fill set COUTTARIHI on every row, so COALESCE
    // picks it and the same 400-day-old rows qualify.
    desk.store.exec(
        QStringLiteral("UPDATE KOPYA SET ADI='*', SOYADI='*', TCNO=NULL, DOGUMTARIHI=NULL, ADRES=NULL, "
                       "ONYUZ='' WHERE COALESCE(COUTTARIHI, KAYITZAMANI, TARIH) < ?"),
        {QDateTime::currentDateTime().addDays(-365)});
    const double reference = msSince(plain);
    // Sorting puts the slowest save at back().
    std::sort(saveMs.begin(), saveMs.end());
    std::printf(
        "retention: %lld masked in %.2f s (%s), one plain UPDATE of the same rows %.2f s, ratio %.1f\n",
        static_cast<long long>(outcome.masked), ours / 1000,
        outcome.error.isEmpty() ? "no error" : qPrintable(outcome.error), reference / 1000, ours / reference);
    if (!saveMs.empty()) {
        std::printf("meanwhile %zu saves at the desk: median %.1f ms, slowest %.1f ms\n", saveMs.size(),
                    median(saveMs), saveMs.back());
    }
}

// From a save committed at one desk to the other desk's list showing it, over PostgreSQL's NOTIFY.
void deskToDesk(const QString& socketFolder) {
    const QString connection =
        QStringLiteral("Provider=PostgreSQL;Host=%1;Port=5432;Database=vizor;User ID=vizor")
            .arg(socketFolder);
    // Two temporary homes give two desks with separate settings but one shared server connection
    // string.
    QTemporaryDir homeA, homeB;
    Desk a(homeA.path() + u'/', connection);
    Desk b(homeB.path() + u'/', connection);
    RecordListModel list(b.store);
    // Only desk B is set to watch for the other desk's changes; A just saves.
    b.store.watchOtherDesks();
    std::vector<double> shownMs, roundTripMs;
    for (int round = 0; round < 11; ++round) {
        const qint64 before = list.totalCount();
        const qint64 id = a.save(QStringLiteral("DESK %1").arg(round));
        QElapsedTimer timer;
        timer.start();
        // The loop waits until B's list count moves, or gives up after 10 s. processEvents lets
        // B's notification and list update be delivered on this thread, so a missed change shows
        // as about 10000 ms.
        while (list.totalCount() == before && timer.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        shownMs.push_back(msSince(timer));
        QElapsedTimer trip;
        trip.start();
        // Reading the new record by id at desk B times one plain server round trip.
        b.store.recordById(id);
        roundTripMs.push_back(msSince(trip));
    }
    std::printf(
        "desk to desk (PostgreSQL): shown after a median %.0f ms (slowest %.0f ms, of which 200 ms is "
        "the wait that joins a burst of changes); one record read %.2f ms\n",
        median(shownMs), *std::max_element(shownMs.begin(), shownMs.end()), median(roundTripMs));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const qint64 rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 200000;
    // Without a second argument, due is rows / 20: 10000 of the default 200000.
    const qint64 due = argc > 2 ? QString::fromLocal8Bit(argv[2]).toLongLong() : rows / 20;
    QTemporaryDir dir;
    const QString home = dir.path() + u'/';
    {
        Desk desk(home, QString());
        auditShare(desk);
        retention(desk, home, rows, due);
    }
    // The desk-to-desk figure runs only when a socket folder is given as the third argument.
    if (argc > 3) {
        deskToDesk(QString::fromLocal8Bit(argv[3]));
    }
    return 0;
}
