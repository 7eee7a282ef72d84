#pragma once

#include <QDate>
#include <QString>
#include <functional>

class Prompter;
class Settings;

// The daily copy of the embedded record database into one folder per weekday, so that the last
// seven days are always at hand.
class DatabaseBackup {
public:
    // closeDatabase closes the record connection before the copy; the store reconnects on its next use.
    DatabaseBackup(const Settings& settings, Prompter& prompter, QString programFolder,
                   std::function<void()> closeDatabase);

    // Runs the check when [Yedekleme] "Acılısta Otomatik Yedekleme Aktif" is "1".
    void RunAtStart(const QDate& today = QDate::currentDate());
    // The check itself; errors are shown, never thrown.
    void BackupDatabase(const QDate& today = QDate::currentDate());

    static QString WeekdayFolder(const QDate& date);
    QString backupRoot() const;

private:
    const Settings& settings_;
    Prompter& prompter_;
    QString programFolder_;
    std::function<void()> closeDatabase_;
};

// Copies a consistent snapshot of an SQLite database (others may be writing it) into target,
// through a file beside the target that replaces it only when complete. Returns an error text, or
// empty on success; on failure an existing target is left as it was.
QString CopyDatabaseSnapshot(const QString& source, const QString& target);
// The same guarantee for a file that is not an SQLite database: plain bytes.
QString CopyFileContents(const QString& source, const QString& target);
