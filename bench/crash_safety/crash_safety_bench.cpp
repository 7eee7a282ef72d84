// Crash safety of saved readings and of the daily backup: see bench/README.md.
//   crash_safety_bench [--readings N] [--per-run K] [--backup-kills M] [--seed S] [--keep]
#include "crash_run.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Returns the integer after a flag, so "--readings 50" gives 50; an absent flag, or one that
    // is the last argument, gives the fallback, and a non-numeric value gives 0.
    auto option = [&args](const char* name, int fallback) {
        const qsizetype at = args.indexOf(QLatin1String(name));
        return at >= 0 && at + 1 < args.size() ? args[at + 1].toInt() : fallback;
    };
    QTemporaryDir home;
    // With --keep the program folder outlives the run so it can be inspected.
    home.setAutoRemove(!args.contains(QStringLiteral("--keep")));
    CrashOptions o;
    o.vizor = QStringLiteral(VIZOR_BINARY);
    o.backupTool = QStringLiteral(BACKUP_TOOL);
    o.home = home.path() + QLatin1Char('/');
    const QDir images(QStringLiteral(VIZOR_SOURCE_DIR "/tests/fixtures/images"));
    for (const char* name :
         {"card_front.png", "card_back.png", "passport_td3.png", "id_td1.png", "site_document_1.png"}) {
        o.pictures << images.filePath(QString::fromLatin1(name));
    }
    o.readings = option("--readings", 1000);
    o.picturesPerRun = option("--per-run", 3);
    o.backupKills = option("--backup-kills", 100);
    // A negative seed wraps around to a large unsigned value.
    o.seed = static_cast<unsigned>(option("--seed", 17));
    auto log = [](const QString& line) {
        std::printf("  %s\n", qPrintable(line));
        std::fflush(stdout);
    };
    std::printf("program folder %s\n", qPrintable(o.home));
    QElapsedTimer timer;
    timer.start();
    CrashFigures f;
    // Both phases add to the same figures, and the readings phase runs first.
    RunReadingsUnderKills(o, f, log);
    // Taken before the backup phase, so the printed seconds cover the readings alone.
    const double readingSeconds = timer.elapsed() / 1000.0;
    RunBackupsUnderKills(o, f, log);
    std::printf("readings: %d runs, %d killed (SIGKILL), %d pictures, %.0f s\n", f.runs, f.kills, f.readings,
                readingSeconds);
    std::printf("records printed %d, checked %d, lost %d; rows checked for their images %d; "
                "integrity_check failures %d\n",
                f.printed, f.recordsChecked, f.recordsLost, f.rowsChecked, f.integrityFailures);
    std::printf("backups: %d killed, %d copies checked, %d broken or lost\n", f.backupKills, f.backupsChecked,
                f.backupsBroken);
    for (const QString& problem : f.problems) {
        std::printf("PROBLEM %s\n", qPrintable(problem));
    }
    // Any recorded problem fails the run, whatever the counts show.
    return f.problems.isEmpty() ? 0 : 1;
}
