// Record store: saves and the list's first screen on a large table, each against a plain query on
// the same database in the same run.
//   records_bench [ROWS] [CONNECTION STRING]   (default 200000 rows on a fresh SQLite file)
#include "config/settings.h"
#include "form/prompter.h"
#include "form/reading_form.h"
#include "records/record_list_model.h"
#include "records/record_store.h"
#include "records/sql_dialect.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

long peakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double msSince(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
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
    SilentPrompter prompter;
    RecordStore store(settings, prompter, folder);
    store.OpenRecords();
    if (!store.isOpen()) {
        std::fprintf(stderr, "record database could not be opened\n");
        return 1;
    }

    // Saves: the save command against a plain prepared INSERT of the same values.
    const int saves = 1000;
    ReadingForm form;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < saves; ++i) {
        form.clear();
        form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("AYŞE"));
        form.setText(QStringLiteral("EDIT_SOYADI"), QStringLiteral("YILMAZ%1").arg(i));
        form.setText(QStringLiteral("EDIT_DOGUMTARIHI"), QStringLiteral("01.02.1990"));
        form.setText(QStringLiteral("EDIT_TCNO"), QStringLiteral("12345678901"));
        store.Kaydet(form);
    }
    const double saveMs = msSince(timer) / saves;
    QSqlQuery insert(store.database());
    insert.prepare(
        QStringLiteral("INSERT INTO KIMLIK (ADI, SOYADI, DOGUMTARIHI, TCNO, TARIH, SILINDI, AKTARILDI) "
                       "VALUES (?, ?, ?, ?, ?, ?, 0)"));
    timer.restart();
    for (int i = 0; i < saves; ++i) {
        insert.addBindValue(QStringLiteral("AYŞE"));
        insert.addBindValue(QStringLiteral("KAYA%1").arg(i));
        insert.addBindValue(QDateTime(QDate(1990, 2, 1), QTime(0, 0)));
        insert.addBindValue(QStringLiteral("12345678901"));
        insert.addBindValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
        insert.addBindValue(store.dialect().boolValue(false));
        insert.exec();
    }
    const double rawSaveMs = msSince(timer) / saves;
    std::printf("save: %.3f ms per record, plain INSERT %.3f ms, ratio %.2f (goal: under 5 ms)\n", saveMs,
                rawSaveMs, saveMs / rawSaveMs);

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
    store.ReopenRecords();

    const long rssBefore = peakRssKb();
    RecordListModel model(store);
    timer.restart();
    model.setColumnFilter(QStringLiteral("TARIH"),
                          QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    readFirstScreen(model);
    const double todayMs = msSince(timer);
    std::printf("list on %d rows, today's records, first screen: %.1f ms (listed %lld)\n", rows + 2 * saves,
                todayMs, static_cast<long long>(model.filteredCount()));

    timer.restart();
    model.setColumnFilter(QStringLiteral("TARIH"), QString());
    model.setColumnFilter(QStringLiteral("SOYADI"), QStringLiteral("yıl"));
    readFirstScreen(model);
    const double prefixMs = msSince(timer);
    const SqlCondition prefix =
        store.dialect().textPrefixMatch(QStringLiteral("SOYADI"), QStringLiteral("yıl"), true);
    const double rawPrefixMs = rawScreen(store, store.listWhere() + prefix.sql, prefix.values);
    std::printf(
        "surname prefix \"yıl\", first screen: %.1f ms, plain COUNT and page query %.1f ms, ratio %.2f "
        "(listed %lld; goal: under 300 ms)\n",
        prefixMs, rawPrefixMs, prefixMs / rawPrefixMs, static_cast<long long>(model.filteredCount()));
    std::printf("peak memory: %ld kB before the list, %ld kB after (ratio %.2f)\n", rssBefore, peakRssKb(),
                static_cast<double>(peakRssKb()) / static_cast<double>(rssBefore));
    return 0;
}
