// Writes the daily backup of a program folder once, as a start of the program does when backups are on
// and the operator says Yes: crash_backup_once HOME [DAYS_FROM_TODAY].
#include "config/settings.h"
#include "core/prompter.h"
#include "records/database_backup.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>

namespace {
class Yes : public Prompter {
public:
    void ShowStatus(const QString&) override {}
    bool Confirm(const QString&) override { return true; }
    void ShowMessage(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void ShowError(const QString& text) override {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        failed = true;
    }
    bool failed = false;
};
} // namespace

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
    Yes prompter;
    DatabaseBackup backup(settings, prompter, home, {});
    backup.BackupDatabase(QDate::currentDate().addDays(args.value(2).toInt()));
    return prompter.failed ? 1 : 0;
}
