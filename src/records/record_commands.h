#pragma once

#include "records/database_backup.h"
#include "records/record_list_model.h"
#include "records/record_store.h"
#include "records/retention.h"

#include <QDate>
#include <QDateTime>
#include <QFutureWatcher>
#include <QObject>
#include <QTimer>
#include <functional>

class GuestRecord;
class ImageSlots;
class ReadingForm;
class Settings;

// The record commands of the desk: saving, showing and clearing the reading form, the soft delete, the
// list toggles and the list's status line. The record list view is wired to them. What the operator
// must read goes out through `notice` (the store's own notices too); the caller shows it.
class RecordCommands : public QObject {
    Q_OBJECT
public:
    RecordCommands(const Settings& settings, ReadingForm& form, ImageSlots& images, QString programFolder,
                   QObject* parent = nullptr);
    ~RecordCommands() override;

    RecordStore& store() { return store_; }
    RecordListModel& model() { return model_; }
    const DatabaseBackup& backup() const { return backup_; }

    // Start-up: the one-off table changes and the list; the backup is asked for by the caller
    // (`backup()`).
    void runOneOffColumnChanges();
    void openRecords();

    // The list shows the records of the given day and follows the date from then on (first showing of the
    // main window); a day the operator types into the filter row stays.
    void filterToDay(const QDate& day);
    void filterToToday() { filterToDay(today_()); }
    // Moves a filter that follows the date to today; runs on a timer, so a wake from sleep is caught too.
    void followToday();
    // The clock the list's day filter follows; tests give their own.
    void setClock(std::function<QDate()> today) { today_ = std::move(today); }
    // The files of the embedded database and the backup folder, which only the desk's user may read.
    QStringList databaseFiles() const;
    QString backupRoot() const { return backup_.backupRoot(); }
    void setPictureFolders(const QStringList& folders) { pictureFolders_ = folders; }
    // The folder of the readings' working pictures; each retention run empties it of what earlier runs
    // of the program left there.
    void setWorkingFolder(const QString& folder) { workingFolder_ = folder; }
    // The retention of [Gizlilik], when the site set one: at start, and again on each new day while the
    // desk runs. In the background it works on a connection of its own, off the window's thread.
    void applyRetention(bool inBackground);
    bool retentionRunning() const { return retention_.isRunning(); }
    // Runs when the day changed since the last retention.
    void checkRetentionDay();

    // Shows the current row in the form (its stored texts) and its pictures in the side views.
    void showRecord();
    void clearReadingForm();
    // "Kaydet" (SBKaydet, Ctrl+F2), or the save that ends a reading: the store's outcome, asking
    // nothing.
    SaveOutcome save(const GuestRecord& record, AuditAction action = AuditAction::Save);
    void reopenRecords();
    // "Kaydı Sil / Geri Al" from the list: the question the caller asks, then the change once the
    // operator said yes, with its error told.
    std::optional<DeleteOrRestore> deleteOrRestoreRequest();
    void deleteOrRestore(const DeleteOrRestore& request);

    // The three "Filtre" toggles.
    void setOnlyNotTransferred(bool down);
    void setColourNotTransferred(bool down);
    void setShowDeleted(bool down);

    // Where the status line gets the scanner's name and the working resolution.
    void setScannerInfo(std::function<QString()> scannerName, std::function<double()> resolution);
    QString listStatusText() const;
    void showListStatus();

    // A key released in the list shows the record under the cursor, when the site wants it.
    void showRecordOnKeyRelease();

Q_SIGNALS:
    // Both side views have new images and should fit them to their windows.
    void sideViewsLoaded();
    // A column's filter was set by a command; the list's filter row shows it.
    void columnFilterSet(const QString& column, const QString& text);
    // The form was emptied; the list takes the keyboard.
    void formCleared();
    // A retention run ended; its outcome is in the status line and the audit trail.
    void retentionFinished(const RetentionOutcome& outcome);
    // For the operator: the list's status line, an error of a list command, the store's notices.
    void notice(const RecordNotice& notice);

private:
    // Runs a step from a toggle, a menu or a list event, where no command handler catches.
    void guarded(const std::function<void()>& step);

    // A missing picture is named in the status line, followed by the shown record's note.
    void showPictures(const QString& note = {});
    // What the status line says of the record on screen beside the list's line: that its document expired.
    QString shownRecordNote() const;
    void status(const QString& text) { Q_EMIT notice(RecordNotice::status(text)); }

    const Settings& settings_;
    ReadingForm& form_;
    ImageSlots& images_;
    RecordStore store_;
    RecordListModel model_;
    DatabaseBackup backup_;
    void retentionDone(const RetentionOutcome& outcome);

    QString programFolder_;
    QStringList pictureFolders_;
    QString workingFolder_;
    // Working pictures written since belong to this run's readings.
    QDateTime startedAt_ = QDateTime::currentDateTime();
    QFutureWatcher<RetentionOutcome> retention_;
    QTimer retentionDay_;
    QDate lastRetention_;
    std::shared_ptr<std::atomic<bool>> stopRetention_ = std::make_shared<std::atomic<bool>>(false);
    bool showOnKeyRelease_;
    std::function<QString()> scannerName_;
    std::function<double()> resolution_;
    std::function<QDate()> today_ = [] { return QDate::currentDate(); };
    // The day the list's date filter follows; invalid once the operator has set a day of their own.
    QDate followedDay_;
    QTimer dayTimer_;
};
