// The "Profile Aktar" guest list on a large front office: N reservations over a year, 1 to 3 guests
// each, on PostgreSQL. Ours (FrontOfficeDatabase::listReservations, every value bound, rows turned into
// guests) against the plain query (the same statement with literal values, rows only read), in 11
// alternating rounds; medians printed.
//   front_office_bench N "Provider=PostgreSQL;Host=/tmp/pgb;Port=5432;Database=vizor;User ID=vizor"
//   [--no-arrival-index]
#include "transfer/front_office_database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void run(QSqlDatabase db, const QString& sql) {
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(sql), qPrintable(query.lastError().text()));
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: front_office_bench N CONNECTION\n");
        return 2;
    }
    // A non-numeric count reads as 0, and generate_series(1, 0) then inserts no rows, so every
    // round measures an empty result.
    const int count = QString::fromLocal8Bit(argv[1]).toInt();
    // The setup statements and the plain query all run on the handle this object hands out, so
    // they read and write the same tables.
    FrontOfficeDatabase database(QString::fromLocal8Bit(argv[2]), QStringLiteral("/tmp/"), QString());
    QSqlDatabase db = database.database();
    // Both tables are dropped first, so each run starts from empty tables of the given size.
    for (const char* statement : {
             "DROP TABLE IF EXISTS RES, REZKISI",
             "CREATE TABLE RES (KNO INTEGER PRIMARY KEY, ODANO VARCHAR(15), DURUM CHAR(1), CITARIHI "
             "TIMESTAMP, "
             "COUTTARIHI TIMESTAMP, MADI1 VARCHAR(200))",
             "CREATE TABLE REZKISI (REZKISIID SERIAL PRIMARY KEY, KNO INTEGER, SIRA INTEGER, AD VARCHAR(30), "
             "SOYAD VARCHAR(30), MID INTEGER)",
         }) {
        run(db, QString::fromLatin1(statement));
    }
    QElapsedTimer fill;
    fill.start();
    // Arrivals spread over a year around today; three in four still reserved.
    run(db, QStringLiteral(
                "INSERT INTO RES SELECT k, (100 + k % 400)::text, CASE WHEN k % 4 = 0 THEN 'I' ELSE 'R' END, "
                "CURRENT_DATE - 182 + (k % 365), CURRENT_DATE - 180 + (k % 365), '' "
                "FROM generate_series(1, %1) AS k")
                .arg(count));
    // For reservation k, the guest numbers s run from 1 to 1 + k % 3, so k = 1 gets two guests, k
    // = 2 gets three and k = 3 gets one. That is two guests per reservation on average, about 2N
    // rows.
    run(db, QStringLiteral(
                "INSERT INTO REZKISI (KNO, SIRA, AD, SOYAD, MID) SELECT k, s, 'AD' || (k % 97), "
                "'SOYAD' || (k % 89), NULL FROM generate_series(1, %1) AS k, generate_series(1, 3) AS s "
                "WHERE s <= 1 + k % 3")
                .arg(count));
    // The keys a front office has: reservations by arrival day, guests by reservation.
    const bool arrivalIndex = argc < 4 || QByteArray(argv[3]) != "--no-arrival-index";
    // The arrival-day index is built unless the third argument is exactly "--no-arrival-index", so
    // the same filter can be timed with and without it.
    if (arrivalIndex) {
        run(db, QStringLiteral("CREATE INDEX RES_CITARIHI ON RES (CITARIHI)"));
    }
    run(db, QStringLiteral("CREATE INDEX REZKISI_KNO ON REZKISI (KNO)"));
    // ANALYZE gives the planner statistics for the freshly filled tables before any query is
    // timed.
    run(db, QStringLiteral("ANALYZE RES"));
    run(db, QStringLiteral("ANALYZE REZKISI"));
    std::printf("filled %d reservations in %.1f s, %s\n", count, fill.elapsed() / 1000.0,
                arrivalIndex ? "arrival index" : "no arrival index");

    // Today's arrivals are the reservations with k % 365 == 182 whose k % 4 is not 0. For example,
    // k = 182 and k = 547 are 'R' and match, while k = 912 is 'I' and is left out.
    const ReservationFilter today{QDate::currentDate(), {}, {}, {}, QStringLiteral("R")};
    const QString plain = QStringLiteral(
        "SELECT RES.ODANO, REZKISI.AD, REZKISI.SOYAD, REZKISI.SIRA, RES.KNO, RES.DURUM, RES.CITARIHI, "
        "RES.COUTTARIHI, REZKISI.REZKISIID, REZKISI.MID FROM REZKISI INNER JOIN RES ON REZKISI.KNO = "
        "RES.KNO WHERE RES.CITARIHI = CURRENT_DATE AND RES.DURUM = 'R' "
        "ORDER BY RES.ODANO, REZKISI.AD, REZKISI.SOYAD");
    std::vector<double> ours, reference;
    size_t rows = 0;
    // Each round times both sides once, so each vector ends with 11 entries and median returns its
    // sixth smallest.
    for (int round = 0; round < 11; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            QElapsedTimer clock;
            clock.start();
            // The order flips every round: round 0 runs ours first, round 1 runs the plain query
            // first, and so on. This way neither side always gets the warmer cache.
            if ((round + turn) % 2 == 0) {
                rows = database.listReservations(today).size();
                ours.push_back(clock.nsecsElapsed() / 1e6);
            } else {
                QSqlQuery query(db);
                // Forward-only keeps the driver from holding rows for scrolling back; the empty
                // loop only walks the rows and reads no values.
                query.setForwardOnly(true);
                query.exec(plain);
                while (query.next()) {
                }
                reference.push_back(clock.nsecsElapsed() / 1e6);
            }
        }
    }
    const double o = median(ours);
    const double r = median(reference);
    // rows is the guest count from the last round of ours. A ratio above 1 means ours took longer
    // than the plain query.
    std::printf("today's reserved arrivals: %zu guests\nours %.2f ms, plain query %.2f ms, ratio %.2f\n",
                rows, o, r, o / r);
    return 0;
}
