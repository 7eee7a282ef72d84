// Record store: saves and the list's first screen on a large table, each against a plain query on
// the same database in the same run, in alternating rounds; medians of the rounds are printed.
//   records_bench [ROWS] [CONNECTION STRING]   (default 200000 rows on a fresh SQLite file)
#include "config/settings.h"
#include "core/guest_record.h"
#include "core/reading_form.h"
#include "records/record_list_model.h"
#include "records/record_store.h"
#include "records/sql_dialect.h"
#include "timing.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

long peakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs ours and the reference once per round, the order swapped every round, so drift of the machine
// hits both alike; gives the medians.
template <typename Ours, typename Reference>
std::pair<double, double> alternate(int rounds, Ours ours, Reference reference) {
    std::vector<double> oursMs, referenceMs;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            oursMs.push_back(ours(round));
            referenceMs.push_back(reference(round));
        } else {
            referenceMs.push_back(reference(round));
            oursMs.push_back(ours(round));
        }
    }
    return {median(oursMs), median(referenceMs)};
}

// Reads the last screen of the list as the record grid does when it opens.
void readFirstScreen(const RecordListModel& model) {
    const int last = model.rowCount() - 1;
    for (int row = std::max(0, last - 40); row <= last; ++row) {
        for (int column = 0; column < 14; ++column) {
            model.data(model.index(row, column));
        }
    }
}

double rawScreen(RecordStore& store, const QString& where, const QVariantList& values) {
    QElapsedTimer timer;
    timer.start();
    QSqlQuery count = store.exec(QStringLiteral("SELECT COUNT(*) FROM KIMLIK ") + where, values);
    count.next();
    QSqlQuery page = store.exec(store.dialect().pageQuery(QStringLiteral("*"), where, true, 41, 0), values);
    while (page.next()) {
    }
    return msSince(timer);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 200000;
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    Settings settings(folder);
    if (argc > 2) {
        settings.WriteSetting(kMainSettings, QStringLiteral("Kimlik Veritabani"),
                              QStringLiteral("Connection String"), QString::fromLocal8Bit(argv[2]));
    }
    RecordStore store(settings, folder);
    store.openRecords();
    if (!store.isOpen()) {
        std::fprintf(stderr, "record database could not be opened\n");
        return 1;
    }

    // Saves: the save command against a plain prepared INSERT of the same values, in alternating rounds.
    const int rounds = 11;
    const int savesPerRound = 100;
    ReadingForm form;
    QSqlQuery insert(store.database());
    insert.prepare(
        QStringLiteral("INSERT INTO KIMLIK (ADI, SOYADI, DOGUMTARIHI, TCNO, TARIH, SILINDI, AKTARILDI) "
                       "VALUES (?, ?, ?, ?, ?, ?, 0)"));
    const auto [saveMs, rawSaveMs] = alternate(
        rounds,
        [&](int round) {
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; i < savesPerRound; ++i) {
                form.clear();
                form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("AYŞE"));
                form.setText(QStringLiteral("EDIT_SOYADI"),
                             QStringLiteral("YILMAZ%1").arg(round * savesPerRound + i));
                form.setText(QStringLiteral("EDIT_DOGUMTARIHI"), QStringLiteral("01.02.1990"));
                form.setText(QStringLiteral("EDIT_TCNO"), QStringLiteral("12345678901"));
                store.save(RecordOfForm(form));
            }
            return msSince(timer) / savesPerRound;
        },
        [&](int round) {
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; i < savesPerRound; ++i) {
                insert.addBindValue(QStringLiteral("AYŞE"));
                insert.addBindValue(QStringLiteral("KAYA%1").arg(round * savesPerRound + i));
                insert.addBindValue(QDateTime(QDate(1990, 2, 1), QTime(0, 0)));
                insert.addBindValue(QStringLiteral("12345678901"));
                insert.addBindValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
                insert.addBindValue(store.dialect().boolValue(false));
                insert.exec();
            }
            return msSince(timer) / savesPerRound;
        });
    const int saves = rounds * savesPerRound;
    std::printf("save: %.3f ms per record, plain INSERT %.3f ms, ratio %.2f (medians of %d rounds of %d; "
                "goal: under 5 ms)\n",
                saveMs, rawSaveMs, saveMs / rawSaveMs, rounds, savesPerRound);

    // A large table: older days, twenty surnames.
    const char* names[] = {"YILMAZ", "KAYA",  "DEMİR",   "ŞAHİN",  "ÇELİK", "YILDIZ", "YILDIRIM",
                           "ÖZTÜRK", "AYDIN", "ÖZDEMİR", "ARSLAN", "DOĞAN", "KILIÇ",  "ASLAN",
                           "ÇETİN",  "KARA",  "KOÇ",     "KURT",   "ÖZKAN", "ŞİMŞEK"};
    store.database().transaction();
    QSqlQuery fill(store.database());
    fill.prepare(
        QStringLiteral("INSERT INTO KIMLIK (SOYADI, ADI, TARIH, SILINDI, AKTARILDI) VALUES (?, ?, ?, ?, 0)"));
    for (int i = 0; i < rows; ++i) {
        fill.addBindValue(QString::fromUtf8(names[i % 20]) + QString::number(i % 977));
        fill.addBindValue(QStringLiteral("ALİ"));
        fill.addBindValue(QDateTime(QDate::currentDate().addDays(-1 - i % 1000), QTime(0, 0)));
        fill.addBindValue(store.dialect().boolValue(false));
        fill.exec();
    }
    store.database().commit();
    // The program is started anew on the full table, as at a site whose table grew over months: the
    // start measures the table for the query planner.
    store.disconnectDatabase();
    store.openRecords();
    store.reopenRecords();

    // The list opened afresh each round, as the record grid opens it, on today's records and on a surname
    // prefix; the prefix against a plain COUNT and page query with the same condition.
    const long rssBefore = peakRssKb();
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    qint64 todayListed = 0;
    qint64 prefixListed = 0;
    std::vector<double> todayRuns;
    std::vector<double> wholeRuns;
    const auto [prefixMs, rawPrefixMs] = alternate(
        rounds,
        [&](int) {
            {
                RecordListModel model(store);
                QElapsedTimer timer;
                timer.start();
                model.reload();
                readFirstScreen(model);
                wholeRuns.push_back(msSince(timer));
            }
            {
                RecordListModel model(store);
                QElapsedTimer timer;
                timer.start();
                model.setColumnFilter(QStringLiteral("TARIH"), today);
                readFirstScreen(model);
                todayRuns.push_back(msSince(timer));
                todayListed = model.filteredCount();
            }
            RecordListModel model(store);
            QElapsedTimer timer;
            timer.start();
            model.setColumnFilter(QStringLiteral("SOYADI"), QStringLiteral("yıl"));
            readFirstScreen(model);
            const double ms = msSince(timer);
            prefixListed = model.filteredCount();
            return ms;
        },
        [&](int) {
            const SqlCondition prefix =
                store.dialect().textPrefixMatch(QStringLiteral("SOYADI"), QStringLiteral("yıl"), true);
            return rawScreen(store, store.listWhere() + prefix.sql, prefix.values);
        });
    std::printf("list on %d rows, whole list opened, first screen: %.1f ms (median of %d)\n",
                rows + 2 * saves, median(wholeRuns), rounds);
    std::printf("list on %d rows, today's records, first screen: %.1f ms (listed %lld; median of %d)\n",
                rows + 2 * saves, median(todayRuns), static_cast<long long>(todayListed), rounds);
    std::printf(
        "surname prefix \"yıl\", first screen: %.1f ms, plain COUNT and page query %.1f ms, ratio %.2f "
        "(listed %lld; medians of %d; goal: under 300 ms)\n",
        prefixMs, rawPrefixMs, prefixMs / rawPrefixMs, static_cast<long long>(prefixListed), rounds);
    std::printf("peak memory: %ld kB before the list, %ld kB after (ratio %.2f)\n", rssBefore, peakRssKb(),
                static_cast<double>(peakRssKb()) / static_cast<double>(rssBefore));
    return 0;
}
