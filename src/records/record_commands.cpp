/*
 * Ties the desk's record store, its paged list model and the backup to the reading form and the
 * two picture slots. A command such as showRecord reads the current row through the store, logs
 * the view and fills the form, then rebuilds the status line and loads the pictures. Everything
 * the operator must read leaves as a RecordNotice through `notice`. Two timers drive the rest:
 * dayTimer_ (every 30 s) moves a list filter that follows today's date, and retentionDay_ (every
 * 15 min) starts a background retention once the date has changed. A background run reports back
 * through the retention_ watcher to retentionDone.
 */
#include "records/record_commands.h"

#include "config/app_settings.h"
#include "config/settings.h"
#include "core/date_rules.h"
#include "core/document_expiry.h"
#include "core/edit_names.h"
#include "core/eexception.h"
#include "core/guest_record.h"
#include "core/image_slots.h"
#include "core/kimlik_columns.h"
#include "core/reading_form.h"
#include "core/working_files.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSqlError>
#include <QSqlField>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The one list column whose filter the day-following logic writes and later compares.
const QString kDateColumn = QStringLiteral("TARIH");

// Both filterToDay and the filterChanged handler use this text, so a filter written by filterToDay
// compares equal to its followed day.
QString dayFilterText(const QDate& day) {
    return ShortDateText(day);
}

} // namespace

// The key-release setting is read once, here. A missing value counts as "1", and any other value
// turns it off. store_ is declared before model_ and backup_, so it is already built when they are
// given it.
RecordCommands::RecordCommands(const Settings& settings, ReadingForm& form, ImageSlots& images,
                               QString programFolder, QObject* parent)
    : QObject(parent), settings_(settings), form_(form), images_(images), store_(settings, programFolder),
      model_(store_), backup_(settings, programFolder, [this] { store_.disconnectDatabase(); }),
      programFolder_(programFolder),
      showOnKeyRelease_(settings.ReadSetting(kMainSettings, QStringLiteral("Common"),
                                             QStringLiteral("Listede Yon Tusları Ile Kaydi Goster"),
                                             QStringLiteral("1")) == QLatin1String("1")) {
    connect(&store_, &RecordStore::notice, this, &RecordCommands::notice);
    // A new filter: the status line shows the new counts.
    connect(&model_, &RecordListModel::filterChanged, this, &RecordCommands::showListStatus);
    // A filter the operator typed differs from the followed day's text, and so does an emptied
    // filter. Either one drops followedDay_, and followToday then leaves the list alone.
    connect(&model_, &RecordListModel::filterChanged, this, [this] {
        if (followedDay_.isValid() && model_.columnFilter(kDateColumn) != dayFilterText(followedDay_)) {
            followedDay_ = QDate();
        }
    });
    // A minute's delay after midnight or a wake is short enough for a night clerk and costs nothing.
    dayTimer_.setInterval(30 * 1000);
    // Each timeout only calls followToday, which does nothing until a followed day exists and
    // differs from today.
    connect(&dayTimer_, &QTimer::timeout, this, &RecordCommands::followToday);
    // The watcher lives on this object's thread, so the outcome of a pool-thread run is handled
    // here, where the model and the status line may be touched.
    connect(&retention_, &QFutureWatcher<RetentionOutcome>::finished, this,
            [this] { retentionDone(retention_.result()); });
    // Only a background applyRetention starts this timer; checkRetentionDay then runs the next
    // retention once the date has moved on.
    retentionDay_.setInterval(15 * 60 * 1000);
    connect(&retentionDay_, &QTimer::timeout, this, &RecordCommands::checkRetentionDay);
}

RecordCommands::~RecordCommands() {
    // A retention still running ends after its batch; its connection is its own.
    *stopRetention_ = true;
    // The wait keeps this object and its watcher alive until any running worker has returned its
    // outcome.
    retention_.waitForFinished();
}

void RecordCommands::showRecordOnKeyRelease() {
    if (showOnKeyRelease_) {
        showRecord();
    }
}

void RecordCommands::runOneOffColumnChanges() {
    store_.runOneOffColumnChanges();
}

void RecordCommands::openRecords() {
    store_.openRecords();
}

// lastRetention_ and the working-file cleanup are set before the guards below. A day on which the
// policy is inactive, a run is busy, or the connection is missing or read-only therefore still
// counts as done, and checkRetentionDay does not retry it that day.
void RecordCommands::applyRetention(bool inBackground) {
    RetentionPolicy policy = ReadRetentionPolicy(settings_, programFolder_, pictureFolders_);
    // The same shared flag the destructor sets, so a running worker can see the stop request.
    policy.stop = stopRetention_;
    lastRetention_ = QDate::currentDate();
    RemoveWorkingFilesLeftBefore(workingFolder_, startedAt_);
    if (inBackground) {
        retentionDay_.start();
    }
    if (!policy.active() || retention_.isRunning() || !store_.isConnected() ||
        store_.connectionSpec().readOnly) {
        return;
    }
    // Everything the worker needs is copied into locals here, and the lambda captures only these
    // copies, never `this`.
    const DialectKind kind = store_.dialect().kind();
    const AuditIdentity who = store_.identity();
    const QDateTime now = QDateTime::currentDateTime();
    if (!inBackground) {
        retentionDone(::ApplyRetention(store_.database(), kind, policy, now, who));
        return;
    }
    // A connection belongs to the thread that opened it: the worker clones the desk's by name.
    const QString source = store_.database().connectionName();
    retention_.setFuture(QtConcurrent::run([source, kind, policy, now, who] {
        // The clone needs a connection name of its own, made from the source name plus a suffix.
        const QString name = source + QStringLiteral("-saklama");
        RetentionOutcome outcome;
        {
            QSqlDatabase db = QSqlDatabase::cloneDatabase(source, name);
            if (db.open()) {
                outcome = ::ApplyRetention(db, kind, policy, now, who);
            } else {
                // A failed open is not thrown. It travels as outcome.error to retentionDone like
                // any other outcome.
                outcome.error = db.lastError().text();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return outcome;
    }));
}

QStringList RecordCommands::databaseFiles() const {
    const ConnectionSpec& connection = store_.connectionSpec();
    if (!connection.isFile() || connection.dataSource.isEmpty()) {
        return {};
    }
    QStringList files{connection.dataSource, connection.dataSource + QStringLiteral("-wal"),
                      connection.dataSource + QStringLiteral("-shm")};
    const QString folder = QFileInfo(connection.dataSource).absolutePath();
    if (LiesInProgramFolder(folder, programFolder_) &&
        QDir::cleanPath(folder) != QDir::cleanPath(programFolder_)) {
        files << folder;
    }
    return files;
}

void RecordCommands::checkRetentionDay() {
    if (QDate::currentDate() != lastRetention_) {
        applyRetention(true);
    }
}

// A status is shown only when RetentionStatus produced text. The list is read again only when rows
// were masked or pictures removed. retentionFinished is emitted for every outcome.
void RecordCommands::retentionDone(const RetentionOutcome& outcome) {
    if (const QString status = RetentionStatus(outcome); !status.isEmpty()) {
        this->status(status);
    }
    if (outcome.imagesRemoved > 0 || outcome.masked > 0) {
        model_.reload();
    }
    Q_EMIT retentionFinished(outcome);
}

// followedDay_ is set before the filter changes, so the filterChanged handler finds a matching
// text and keeps it. (Re)starting dayTimer_ is what makes the list keep following the date.
void RecordCommands::filterToDay(const QDate& day) {
    const QString text = dayFilterText(day);
    followedDay_ = day;
    model_.setColumnFilter(kDateColumn, text);
    Q_EMIT columnFilterSet(kDateColumn, text);
    dayTimer_.start();
}

// today_ is swappable through setClock, so a test can move the day without waiting for midnight.
void RecordCommands::followToday() {
    const QDate today = today_();
    if (followedDay_.isValid() && followedDay_ != today) {
        filterToDay(today);
    }
}

// The form is filled only when the read returned an id of 0 or more. A store error is turned into
// a notice by guarded, and the form keeps what it held. The status line and pictures are refreshed
// either way, from the form's current contents.
void RecordCommands::showRecord() {
    if (store_.isOpen()) {
        GuestRecord record;
        guarded([this, &record] {
            record = store_.guestRecord(store_.currentId());
            if (record.id() >= 0) {
                store_.logAction(AuditAction::View, record.id());
            }
        });
        if (record.id() >= 0) {
            ShowRecordInForm(record, form_);
        }
    }
    // The status line belongs to the record now shown: a note of the one shown before must not stay.
    const QString note = shownRecordNote();
    status(listStatusText() + note);
    showPictures(note);
}

// Three spaces separate the note from the list's status text it is appended to.
QString RecordCommands::shownRecordNote() const {
    return DocumentExpired(form_.text(edits::kExpiryDate), today_())
               ? QStringLiteral("   ") + kExpiredDocumentNote
               : QString();
}

// Both slots are cleared first, so a record without pictures never shows the previous record's
// images.
void RecordCommands::showPictures(const QString& note) {
    images_.clear(ImageSlot::Front);
    images_.clear(ImageSlot::Back);
    // A missing or unreadable picture leaves its view empty and is named; the record itself is still shown.
    QStringList missing;
    for (const auto& [edit, slot] :
         {std::pair{edits::kFrontImage, ImageSlot::Front}, std::pair{edits::kBackImage, ImageSlot::Back}}) {
        const QString path = form_.text(edit);
        if (path.isEmpty()) {
            continue;
        }
        const QImage picture = QImageReader(path).read();
        if (picture.isNull()) {
            missing << QDir::toNativeSeparators(path);
        }
        // An unreadable file sets a null image, which leaves the slot empty.
        images_.setImage(slot, picture);
    }
    if (!missing.isEmpty()) {
        // This status replaces the list status line showRecord just wrote, with the record's note
        // kept at the end.
        status(QStringLiteral("Kaydın resmi bulunamadı: ") + missing.join(QStringLiteral(" ; ")) + note);
    }
    // Emitted even when neither edit names a picture.
    Q_EMIT sideViewsLoaded();
}

void RecordCommands::clearReadingForm() {
    images_.clear(ImageSlot::Front);
    images_.clear(ImageSlot::Back);
    form_.clear();
    // After clearing, the form is put back on its front side, and the status line loses any record
    // note.
    form_.setActiveSide(FormSide::Front);
    showListStatus();
    Q_EMIT formCleared();
}

// Unlike the list commands, this does not run inside guarded, so anything the store throws reaches
// the caller.
SaveOutcome RecordCommands::save(const GuestRecord& record, AuditAction action) {
    return store_.save(record, action);
}

std::optional<DeleteOrRestore> RecordCommands::deleteOrRestoreRequest() {
    std::optional<DeleteOrRestore> request;
    // When the store throws, the request stays empty and the error goes out as a notice.
    guarded([this, &request] { request = store_.deleteOrRestoreRequest(); });
    return request;
}

void RecordCommands::deleteOrRestore(const DeleteOrRestore& request) {
    guarded([this, &request] { store_.deleteOrRestore(request); });
}

void RecordCommands::reopenRecords() {
    guarded([this] { store_.reopenRecords(); });
}

void RecordCommands::setOnlyNotTransferred(bool down) {
    guarded([this, down] { store_.setOnlyNotTransferred(down); });
}

void RecordCommands::setColourNotTransferred(bool down) {
    // Only repaints the list; no query runs, so there is nothing to guard.
    model_.setTransferColouring(down);
}

void RecordCommands::setShowDeleted(bool down) {
    guarded([this, down] { store_.setShowDeleted(down); });
}

// Only EException is caught; any other exception still propagates.
void RecordCommands::guarded(const std::function<void()>& step) {
    // These run from toggles, menus and list events, where no command handler catches.
    try {
        step();
    } catch (const EException& e) {
        Q_EMIT notice(RecordNotice::error(e.text()));
    }
}

void RecordCommands::setScannerInfo(std::function<QString()> scannerName,
                                    std::function<double()> resolution) {
    scannerName_ = std::move(scannerName);
    resolution_ = std::move(resolution);
}

// A set callback supplies the scanner name; otherwise the "Default Scanner" setting is used.
// Without a resolution callback the line says 300. Example: "Seçili Tarayıcı : (seçilmedi)
// Çözünürlük : 300 Kayıt Sayısı:120 Listelenen :15".
QString RecordCommands::listStatusText() const {
    const QString scanner = scannerName_
                                ? scannerName_()
                                : settings_.ReadSetting(kMainSettings, QStringLiteral("Common"),
                                                        QStringLiteral("Default Scanner"), QString());
    const double resolution = resolution_ ? resolution_() : 300.0;
    // No scanner chosen yet is said in words: an empty name reads as a fault in the line.
    return QStringLiteral("Seçili Tarayıcı : ") +
           (scanner.isEmpty() ? QStringLiteral("(seçilmedi)") : scanner) + QStringLiteral(" Çözünürlük : ") +
           QString::number(resolution) + QStringLiteral(" Kayıt Sayısı:") +
           QString::number(model_.totalCount()) + QStringLiteral(" Listelenen :") +
           QString::number(model_.filteredCount());
}

void RecordCommands::showListStatus() {
    status(listStatusText());
}
