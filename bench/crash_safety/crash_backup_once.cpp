// Writes the daily backup of a program folder once, as a start of the program does when backups are on
// and the operator says Yes: crash_backup_once HOME [DAYS_FROM_TODAY].
#include "config/settings.h"
#include "records/database_backup.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "crash_backup_once HOME [DAYS_FROM_TODAY]\n");
        return 2;
    }
    QString home = args[1];
    if (!home.endsWith(QLatin1Char('/'))) {
        home += QLatin1Char('/');
    }
    const Settings settings(home);
    const DatabaseBackup backup(settings, home, {});
    const BackupPlan plan = backup.plan(QDate::currentDate().addDays(args.value(2).toInt()));
    const BackupOutcome outcome = backup.copy(plan);
    if (!outcome.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(outcome.error));
        return 1;
    }
    if (plan.step == BackupPlan::Step::Status) {
        std::fprintf(stderr, "%s\n", qPrintable(plan.status));
    }
    return 0;
}
