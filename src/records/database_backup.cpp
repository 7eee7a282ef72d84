/*
 * Makes a daily copy of the record database file into one folder per weekday under a backup root
 * read from settings. plan reads the connection string, decides whether today's copy is due and
 * fills a BackupPlan with its question and status texts. The caller confirms and passes the plan
 * to copy, which closes the record connection and then copies. SQLite files are copied through
 * SQLite's online backup into a ".yeni" file that is renamed over the old copy; other files are
 * copied as plain bytes.
 */
#include "records/database_backup.h"

#include "config/program_folder_paths.h"
#include "config/settings.h"
#include "core/file_error.h"
#include "records/connection_string.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <sqlite3.h>

namespace {

const QString kSection = QStringLiteral("Yedekleme");

QString partialPath(const QString& target) {
    return target + QStringLiteral(".yeni");
}

// rename() replaces the old copy in one step, so there is never a moment without a backup.
QString replaceWith(const QString& partial, const QString& target) {
    // If the rename fails, the partial file is deleted so the next run starts clean, and the
    // earlier backup stays as it was.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(partial);
        return QStringLiteral("Yedek dosyası yerine konamadı: ") + QDir::toNativeSeparators(target);
    }
    return {};
}

} // namespace

QString CopyDatabaseSnapshot(const QString& source, const QString& target) {
    const QString partial = partialPath(target);
    // A partial file left by an interrupted run is removed first.
    QFile::remove(partial);
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    QString error;
    if (sqlite3_open_v2(QFile::encodeName(source).constData(), &from, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        // The error text is read from the handle sqlite3_open_v2 gave back. Both handles are
        // closed below whatever happened, and closing a null handle does nothing.
        error = QString::fromUtf8(sqlite3_errmsg(from));
    } else if (sqlite3_open_v2(QFile::encodeName(partial).constData(), &to,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(to));
    } else if (sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main"); backup == nullptr) {
        error = QString::fromUtf8(sqlite3_errmsg(to));
    } else {
        // A step waits up to two seconds on a lock another writer holds on the source before it
        // reports busy.
        sqlite3_busy_timeout(from, 2000);
        int rc = SQLITE_OK;
        do {
            // -1 copies every page in one step. A busy or locked source is retried every 50 ms
            // until the step ends with SQLITE_DONE or another error.
            rc = sqlite3_backup_step(backup, -1);
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                sqlite3_sleep(50);
            }
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        // The backup is finished in every case to release it; the step's last code decides
        // success.
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) {
            error = QString::fromUtf8(sqlite3_errstr(rc));
        }
    }
    sqlite3_close(from);
    sqlite3_close(to);
    // On any error the partial file is discarded and the previous backup is never touched.
    if (!error.isEmpty()) {
        QFile::remove(partial);
        return QStringLiteral("Yedek alınamadı: ") + QDir::toNativeSeparators(target) +
               QStringLiteral(
                   " yazılamadı (disk dolu veya klasör yazılamaz olabilir); önceki yedek olduğu gibi "
                   "duruyor.\n") +
               error;
    }
    // Only a complete snapshot reaches the rename.
    return replaceWith(partial, target);
}

QString CopyFileContents(const QString& source, const QString& target) {
    const QString cause = CopyWholeFile(source, target);
    if (!cause.isEmpty()) {
        return QStringLiteral("Yedek alınamadı: ") + QDir::toNativeSeparators(source) +
               QStringLiteral(" --> ") + QDir::toNativeSeparators(target) + u'\n' + cause;
    }
    return {};
}

DatabaseBackup::DatabaseBackup(const Settings& settings, QString programFolder,
                               std::function<void()> closeDatabase)
    : settings_(settings), programFolder_(std::move(programFolder)),
      closeDatabase_(std::move(closeDatabase)) {}

QString DatabaseBackup::weekdayFolder(const QDate& date) {
    static const char* const names[] = {"Pzt", "Sali", "Cars", "Pers", "Cuma", "Cmts", "Pazar"};
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so Monday takes the first name.
    return QString::fromLatin1(names[date.dayOfWeek() - 1]);
}

QString DatabaseBackup::backupRoot() const {
    // Written relative, so a moved or copied program folder keeps its backups with it.
    const QString usual = QStringLiteral("Yedek/");
    // The stored folder, or Yedek/ when none is set, is resolved with programFolder_ and given
    // native separators.
    return QDir::toNativeSeparators(FolderSettingPath(
        settings_.ReadSetting(kMainSettings, kSection, QStringLiteral("Otomatik Yedekleme Dizini"), usual),
        programFolder_, usual));
}

BackupPlan DatabaseBackup::planAtStart(const QDate& today) const {
    // Only the exact text "1" turns the check on; any other value, or none, gives an empty plan
    // with Step::Nothing.
    if (settings_.ReadSetting(kMainSettings, kSection, QStringLiteral("Acılısta Otomatik Yedekleme Aktif"),
                              QStringLiteral("0")) == QLatin1String("1")) {
        return plan(today);
    }
    return {};
}

BackupPlan DatabaseBackup::plan(const QDate& today) const {
    const QString connection =
        settings_.ReadSetting(kMainSettings, QStringLiteral("Kimlik Veritabani"),
                              QStringLiteral("Connection String"), DefaultConnectionString());
    const ConnectionSpec parsed = ParseConnectionString(connection, programFolder_);
    BackupPlan plan;
    // Only SQLite and Jet files can be copied; a server connection gets a status line instead.
    if (!parsed.isFile()) {
        plan.step = BackupPlan::Step::Status;
        plan.status = QStringLiteral("SQL Serverda Otomatk Yedekleme Yapılamaz");
        return plan;
    }
    // The root is joined as it is written: a root without a trailing separator runs into the weekday.
    plan.folder = backupRoot() + weekdayFolder(today) + QDir::separator();
    plan.database = parsed.dataSource;
    // The file keeps its name inside the weekday folder: x.sqlite copied on a Monday goes to
    // <root>Pzt/x.sqlite, over the previous Monday's copy.
    plan.target = plan.folder + QFileInfo(plan.database).fileName();
    plan.sqlite = parsed.kind == DatabaseKind::SQLite;
    // An empty path, a missing file or a folder stops with a status that names it.
    if (plan.database.isEmpty() || !QFileInfo(plan.database).isFile()) {
        plan.step = BackupPlan::Step::Status;
        plan.status =
            QStringLiteral("Yedeklenecek Dosya Bulunamadı : ") + QDir::toNativeSeparators(plan.database);
        return plan;
    }
    if (QFileInfo::exists(plan.target)) {
        QFile existing(plan.target);
        // A copy held open elsewhere is left alone, and so is today's.
        if (!existing.open(QIODevice::ReadOnly) || QFileInfo(plan.target).lastModified().date() == today) {
            return {};
        }
    }
    // A copy from an earlier day that can be read is due for replacement, which keeps one copy for
    // each weekday.
    plan.step = BackupPlan::Step::Copy;
    plan.question = QStringLiteral("Bu Gün Yedek Alınması Gerekiyor; Onaylıyor musunuz ?");
    plan.progress = QStringLiteral("Yedekleniyor : ") + shownCopy(plan);
    return plan;
}

QString DatabaseBackup::shownCopy(const BackupPlan& plan) {
    return QDir::toNativeSeparators(plan.database) + QStringLiteral(" --> ") +
           QDir::toNativeSeparators(plan.target);
}

BackupOutcome DatabaseBackup::copy(const BackupPlan& plan) const {
    if (plan.step != BackupPlan::Step::Copy) {
        return {};
    }
    // The folder is made before the connection is closed, so a folder that cannot be made leaves
    // the connection as it was.
    if (!QDir().mkpath(plan.folder)) {
        return {QStringLiteral("Yedekleme klasörü oluşturulamadı: ") + QDir::toNativeSeparators(plan.folder),
                {}};
    }
    if (closeDatabase_) {
        closeDatabase_();
    }
    // plan.sqlite picks the copier: a page snapshot for SQLite, a byte copy for Jet.
    const QString error = plan.sqlite ? CopyDatabaseSnapshot(plan.database, plan.target)
                                      : CopyFileContents(plan.database, plan.target);
    if (!error.isEmpty()) {
        return {error, {}};
    }
    // Success has an empty error and the done status; callers tell the outcomes apart by which
    // field is empty.
    return {{}, QStringLiteral("Yedeklendi : ") + shownCopy(plan)};
}
