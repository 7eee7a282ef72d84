#pragma once

#include <QDate>
#include <QString>
#include <functional>

class Settings;

// What the day's backup check found: nothing to do, a status that says why it cannot be done, or a
// copy to make once the operator confirmed it.
struct BackupPlan {
    enum class Step { Nothing, Status, Copy };
    Step step = Step::Nothing;
    QString status; // Step::Status: the status line
    // Step::Copy: "Bu Gün Yedek Alınması Gerekiyor; Onaylıyor musunuz ?"
    QString question;
    // Step::Copy: the status line while it copies ("Yedekleniyor : <file> --> <copy>")
    QString progress;
    QString database;
    QString folder;
    QString target;
    bool sqlite = false;
};

// How the copy ended: an error for the error box, or the status line that says it is done.
struct BackupOutcome {
    QString error;
    QString status;
};

// The daily copy of the embedded record database into one folder per weekday, so that the last
// seven days are always at hand. The caller asks the plan's question and shows what comes back.
class DatabaseBackup {
public:
    // closeDatabase closes the record connection before the copy; the store reconnects on its next use.
    DatabaseBackup(const Settings& settings, QString programFolder, std::function<void()> closeDatabase);

    // The check of the start: Nothing unless [Yedekleme] "Acılısta Otomatik Yedekleme Aktif" is "1".
    BackupPlan planAtStart(const QDate& today = QDate::currentDate()) const;
    // The check itself, whatever the setting.
    BackupPlan plan(const QDate& today = QDate::currentDate()) const;
    // Makes the copy the plan names (Step::Copy); errors are returned, never thrown.
    BackupOutcome copy(const BackupPlan& plan) const;

    static QString weekdayFolder(const QDate& date);
    // "<file> --> <copy>" as the status lines name the copy.
    static QString shownCopy(const BackupPlan& plan);
    QString backupRoot() const;

private:
    const Settings& settings_;
    QString programFolder_;
    std::function<void()> closeDatabase_;
};

// Copies a consistent snapshot of an SQLite database (others may be writing it) into target,
// through a file beside the target that replaces it only when complete. Returns an error text, or
// empty on success; on failure an existing target is left as it was.
QString CopyDatabaseSnapshot(const QString& source, const QString& target);
// The same guarantee for a file that is not an SQLite database: plain bytes.
QString CopyFileContents(const QString& source, const QString& target);
