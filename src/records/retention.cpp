/*
 * Applies the privacy retention periods to the KIMLIK table: rows older than the personal-data
 * period have their identifying columns masked, and rows older than the picture period lose their
 * document pictures. ApplyRetention builds a RetentionRun, which pages through the due rows of
 * each period in ascending KIMLIKID. For each batch it first removes the picture files from disk,
 * then rewrites the rows and writes one audit row per row inside a single transaction. Rows still
 * waiting for transfer can be held back, and are then only counted. A failure ends the run and
 * comes back as the outcome's error, which RetentionStatus folds, with the counts, into one
 * Turkish status sentence.
 */
#include "records/retention.h"

#include "config/app_settings.h"
#include "config/settings.h"
#include "core/eexception.h"
#include "core/kimlik_columns.h"
#include "records/server_pictures.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace {

// The dates of the stay and the counts (document type, nationality, sex, room, operator) stay.
const QStringList kMaskedTexts = {QStringLiteral("SERI"),
                                  QStringLiteral("SERINO"),
                                  QStringLiteral("TCNO"),
                                  QStringLiteral("SOYADI"),
                                  QStringLiteral("ADI"),
                                  QStringLiteral("BABAADI"),
                                  QStringLiteral("ANAADI"),
                                  QStringLiteral("DOGUMYERI"),
                                  QStringLiteral("MEDENIHALI"),
                                  QStringLiteral("DINI"),
                                  QStringLiteral("KANGRUBU"),
                                  QStringLiteral("NKO_IL"),
                                  QStringLiteral("NKO_ILCE"),
                                  QStringLiteral("NKO_MAHALLEKOY"),
                                  QStringLiteral("NKO_CILTNO"),
                                  QStringLiteral("NKO_AILESIRANO"),
                                  QStringLiteral("NKO_SIRANO"),
                                  QStringLiteral("C_VERILDIGIYER"),
                                  QStringLiteral("C_VERILISNEDENI"),
                                  QStringLiteral("C_KAYITNO"),
                                  QStringLiteral("SB_VERILDIGIILILCE"),
                                  QStringLiteral("SB_BELGENO"),
                                  QStringLiteral("SB_SINIF"),
                                  QStringLiteral("SB_DUZENLEYEN"),
                                  QStringLiteral("KAYITNOTU"),
                                  QStringLiteral("CEP"),
                                  QStringLiteral("PASS_NO"),
                                  QStringLiteral("TEL"),
                                  QStringLiteral("EMAIL"),
                                  QStringLiteral("ADRES"),
                                  QStringLiteral("YAKINLARI"),
                                  QStringLiteral("PASS_NATIONALID"),
                                  QStringLiteral("PASS_IDNO")};
// Masking sets these dates to NULL, and hasPersonalData counts any date that is not NULL as data
// still to mask.
const QStringList kMaskedDates = {QStringLiteral("DOGUMTARIHI"), QStringLiteral("C_VERILISTARIHI"),
                                  QStringLiteral("SB_VERILDIGITARIH"), QStringLiteral("PASS_EXPIRE")};
const QString kMark = QStringLiteral("*");

// A statement prepared once and run for every record of the run.
class Prepared {
public:
    // A statement that cannot be prepared throws here, so inBatches fails before any file is
    // removed or any transaction is opened.
    Prepared(const QSqlDatabase& db, const QString& sql) : query_(db) {
        if (!query_.prepare(sql)) {
            throw EException(query_.lastError().text());
        }
    }
    // Values bind by position from 0, in the order of the statement's placeholders.
    void run(const QVariantList& values) {
        for (int i = 0; i < values.size(); ++i) {
            query_.bindValue(i, values[i]);
        }
        if (!query_.exec()) {
            throw EException(query_.lastError().text());
        }
    }

private:
    QSqlQuery query_;
};

// A one-off forward-only query with positional values. A failed prepare is reported after binding,
// through the same throw as a failed exec.
QSqlQuery run(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    bool ok = query.prepare(sql);
    for (const QVariant& value : values) {
        query.addBindValue(value);
    }
    if (!ok || !query.exec()) {
        throw EException(query.lastError().text());
    }
    return query;
}

// One due row's number and its two stored picture texts, trimmed; a text is empty when that side
// has no picture.
struct DueRecord {
    qint64 id;
    QString front;
    QString back;
};

class RetentionRun {
public:
    // The pictures count as kept in the database only when the dialect has a picture-table
    // statement and the database already holds kPictureTable, with the name matched regardless of
    // case.
    RetentionRun(QSqlDatabase db, DialectKind kind, const RetentionPolicy& policy, const QDateTime& now,
                 const AuditIdentity& who)
        : db_(std::move(db)), dialect_(kind), policy_(policy), now_(now), who_(who) {
        if (!PictureTableStatement(kind).isEmpty()) {
            for (const QString& table : db_.tables()) {
                picturesInDatabase_ =
                    picturesInDatabase_ || table.compare(kPictureTable, Qt::CaseInsensitive) == 0;
            }
        }
    }

    void apply(RetentionOutcome& outcome);

private:
    // A row's age is its check-out date, or else its record time, or else its date. If all three
    // are NULL the comparison is NULL, so the row is never due.
    QString age() const { return QStringLiteral("COALESCE(COUTTARIHI, KAYITZAMANI, TARIH) < ?"); }
    // A record that still waits for its transfer; SILINDI and AKTARILDI may be empty in old rows.
    QString waiting() const {
        // A NULL AKTARILDI counts as transferred and a NULL SILINDI as not deleted. Only a row
        // plainly marked untransferred and not deleted waits. Both placeholders take the dialect's
        // false.
        return QStringLiteral("(COALESCE(AKTARILDI, 1) = 0 AND COALESCE(SILINDI, ?) = ?)");
    }
    QVariantList waitingValues() const { return {dialect_.boolValue(false), dialect_.boolValue(false)}; }
    // NULL is read as empty, so a row has pictures only when one of its sides holds a non-empty
    // text.
    QString hasPictures() const {
        return QStringLiteral("(COALESCE(ONYUZ, '') <> '' OR COALESCE(ARKAYUZ, '') <> '')");
    }
    QString hasPersonalData() const;
    // The next batch of due records after the given record number, in number order.
    QList<DueRecord> due(const QString& what, const QDateTime& cutoff, bool keep, qint64 after) const;
    // Works through every due record a batch at a time, so a first run over years of records never holds
    // them all in memory.
    void applyAll(const QString& what, const QDateTime& cutoff, bool mask, RetentionOutcome& outcome);
    qint64 countWaiting(const QString& what, const QDateTime& cutoff) const;
    // Whether every picture of the record is gone from the disk.
    bool removePictures(const DueRecord& record, RetentionOutcome& outcome) const;
    void inBatches(const QList<DueRecord>& records, bool mask, RetentionOutcome& outcome);

    QSqlDatabase db_;
    SqlDialect dialect_;
    const RetentionPolicy& policy_;
    QDateTime now_;
    const AuditIdentity& who_;
    // A server database that holds the side pictures in their own table.
    bool picturesInDatabase_ = false;
};

// One OR over every masked column: a text counts when it is neither empty nor '*', a date when it
// is not NULL. After masking, the names are '*' and the rest are NULL, so a masked row no longer
// matches and is never due again.
QString RetentionRun::hasPersonalData() const {
    QStringList any;
    for (const QString& column : kMaskedTexts) {
        any << QStringLiteral("COALESCE(%1, '') NOT IN ('', '*')").arg(column);
    }
    for (const QString& column : kMaskedDates) {
        any << column + QStringLiteral(" IS NOT NULL");
    }
    return u'(' + any.join(QStringLiteral(" OR ")) + u')';
}

QList<DueRecord> RetentionRun::due(const QString& what, const QDateTime& cutoff, bool keep,
                                   qint64 after) const {
    // The page starts after the given number with offset 0. This keeps paging correct while
    // earlier rows drop out of the condition as they are masked.
    QString where = QStringLiteral("WHERE KIMLIKID > ? AND ") + age() + QStringLiteral(" AND ") + what;
    QVariantList values{after, cutoff};
    // With keep, rows waiting for transfer are left out here; countWaiting counts them separately.
    if (keep) {
        where += QStringLiteral(" AND NOT ") + waiting();
        values += waitingValues();
    }
    QSqlQuery query = run(
        db_,
        dialect_.pageQuery(QStringLiteral("KIMLIKID, ONYUZ, ARKAYUZ"), where, false, policy_.batchSize, 0),
        values);
    QList<DueRecord> records;
    while (query.next()) {
        records << DueRecord{query.value(0).toLongLong(), query.value(1).toString().trimmed(),
                             query.value(2).toString().trimmed()};
    }
    return records;
}

void RetentionRun::applyAll(const QString& what, const QDateTime& cutoff, bool mask,
                            RetentionOutcome& outcome) {
    // Each page starts after the last number of the page before. For example, a page ending at id
    // 812 makes the next one ask for KIMLIKID > 812. A row left unchanged, such as one whose
    // pictures stayed, is therefore passed over rather than fetched forever. The stop flag is read
    // before every page.
    qint64 after = 0;
    while (!*policy_.stop) {
        const QList<DueRecord> batch = due(what, cutoff, policy_.keepUntransferred, after);
        if (batch.isEmpty()) {
            return;
        }
        inBatches(batch, mask, outcome);
        after = batch.last().id;
    }
}

// The rows that would be due under the same age and condition but are held back for transfer.
qint64 RetentionRun::countWaiting(const QString& what, const QDateTime& cutoff) const {
    QSqlQuery query = run(db_,
                          QStringLiteral("SELECT COUNT(*) FROM KIMLIK WHERE ") + age() +
                              QStringLiteral(" AND ") + what + QStringLiteral(" AND ") + waiting(),
                          QVariantList{cutoff} + waitingValues());
    return query.next() ? query.value(0).toLongLong() : 0;
}

bool RetentionRun::removePictures(const DueRecord& record, RetentionOutcome& outcome) const {
    // Only a failed delete of a file inside a picture folder makes this false. A missing file, a
    // link, or a path outside the folders counts as gone, so the row's path is still cleared.
    bool allGone = true;
    for (const QString& stored : {record.front, record.back}) {
        if (stored.isEmpty()) {
            continue;
        }
        // A picture the database holds goes with its rows; this desk's fetched copy goes now.
        if (picturesInDatabase_ && NamesDatabasePicture(stored)) {
            QFile::remove(FetchedPicturePath(policy_.programFolder, stored));
            continue;
        }
        // Stored paths may be relative to the program folder or whole; a path that leads outside the
        // picture folders (an edited row, a link) is never followed: only the row forgets it.
        const QFileInfo file(InProgramFolder(stored, policy_.programFolder));
        if (!file.exists() || file.isSymLink() || !file.isFile()) {
            continue;
        }
        // Canonical paths resolve links and relative steps, so the folder test compares real
        // locations. A folder that does not exist yields an empty canonical path and is skipped.
        const QString real = file.canonicalFilePath();
        bool inside = false;
        for (const QString& folder : policy_.pictureFolders) {
            const QString canonical = QFileInfo(folder).canonicalFilePath();
            inside = inside || (!canonical.isEmpty() && LiesInProgramFolder(real, canonical));
        }
        // A failed delete is counted in filesNotRemoved, and the row keeps its picture paths.
        if (inside && !QFile::remove(real)) {
            ++outcome.filesNotRemoved;
            allGone = false;
        }
    }
    return allGone;
}

void RetentionRun::inBatches(const QList<DueRecord>& records, bool mask, RetentionOutcome& outcome) {
    // Names are set to '*', every other masked column to NULL, and the picture columns to ''. The
    // three statements cover masking with cleared pictures, masking alone, and clearing alone.
    QStringList assignments{QStringLiteral("ONYUZ = ''"), QStringLiteral("ARKAYUZ = ''")};
    QStringList masking;
    for (const QString& column : kMaskedTexts) {
        const bool name = column == QLatin1String("ADI") || column == QLatin1String("SOYADI");
        masking << column + (name ? QStringLiteral(" = '*'") : QStringLiteral(" = NULL"));
    }
    for (const QString& column : kMaskedDates) {
        masking << column + QStringLiteral(" = NULL");
    }
    const QString where = QStringLiteral(" WHERE KIMLIKID = ?");
    const QString clearAndMask =
        QStringLiteral("UPDATE KIMLIK SET ") + (assignments + masking).join(u',') + where;
    const QString maskOnly = QStringLiteral("UPDATE KIMLIK SET ") + masking.join(u',') + where;
    const QString clearOnly = QStringLiteral("UPDATE KIMLIK SET ") + assignments.join(u',') + where;
    // One action per call: Masked in the personal-data pass, even when pictures are cleared with
    // it, and ImagesRemoved in the picture pass.
    const AuditAction action = mask ? AuditAction::Masked : AuditAction::ImagesRemoved;
    Prepared clearAndMaskQuery(db_, clearAndMask);
    Prepared maskOnlyQuery(db_, maskOnly);
    Prepared clearOnlyQuery(db_, clearOnly);
    Prepared auditQuery(db_, kAuditInsert);
    // records comes from a single due page of at most batchSize rows, so this loop normally runs
    // once. The stop flag is read again before each batch.
    for (qsizetype start = 0; start < records.size() && !*policy_.stop; start += policy_.batchSize) {
        const QList<DueRecord> batch = records.mid(start, policy_.batchSize);
        // The files go first: a batch that cannot be committed leaves paths to missing files, which
        // the next run empties, never a picture the rows no longer name.
        QList<bool> gone;
        for (const DueRecord& record : batch) {
            gone << removePictures(record, outcome);
        }
        if (!db_.transaction()) {
            throw EException(db_.lastError().text());
        }
        try {
            for (qsizetype i = 0; i < batch.size(); ++i) {
                // In the picture pass, a row whose files are not all gone is left untouched and
                // gets no audit row, so a later run tries it again.
                if (!mask && !gone[i]) {
                    continue;
                }
                // In the masking pass a row is always masked; its picture paths are cleared only
                // when its files are gone.
                Prepared& change = mask ? (gone[i] ? clearAndMaskQuery : maskOnlyQuery) : clearOnlyQuery;
                change.run({batch[i].id});
                // Pictures held by the database are deleted in the same transaction as the row's
                // change, so they go only if the batch commits.
                if (gone[i] && picturesInDatabase_) {
                    RemoveDatabasePictures(db_, batch[i].id);
                }
                auditQuery.run(AuditValues(who_, action, batch[i].id, now_));
                // imagesRemoved counts rows, not files, and only rows that named at least one
                // picture.
                if (gone[i] && (!batch[i].front.isEmpty() || !batch[i].back.isEmpty())) {
                    ++outcome.imagesRemoved;
                }
                outcome.masked += mask ? 1 : 0;
            }
            // pg_notify inside the transaction reaches the listening desks only when the batch
            // commits, and not at all after a rollback.
            if (dialect_.kind() == DialectKind::PostgreSQL) {
                run(db_, QStringLiteral("SELECT pg_notify(?, '')"), {kRecordsChangedChannel});
            }
        } catch (...) {
            db_.rollback();
            throw;
        }
        // A failed commit is rolled back before the throw. The batch's removed files stay removed,
        // which the next run covers by emptying paths to missing files.
        if (!db_.commit()) {
            const QString text = db_.lastError().text();
            db_.rollback();
            throw EException(text);
        }
    }
}

void RetentionRun::apply(RetentionOutcome& outcome) {
    // Masking runs first. A row due for both periods has its pictures removed and its paths
    // cleared in the masking pass, so the picture pass no longer finds it.
    const bool keep = policy_.keepUntransferred;
    if (policy_.personalDays > 0) {
        const QDateTime cutoff = now_.addDays(-policy_.personalDays);
        applyAll(hasPersonalData(), cutoff, true, outcome);
        if (keep) {
            outcome.keptForTransfer = countWaiting(hasPersonalData(), cutoff);
        }
    }
    if (policy_.imageDays > 0) {
        const QDateTime cutoff = now_.addDays(-policy_.imageDays);
        applyAll(hasPictures(), cutoff, false, outcome);
        if (keep) {
            // The two passes can count the same waiting row, so the larger count is kept instead
            // of their sum.
            outcome.keptForTransfer = std::max(outcome.keptForTransfer, countWaiting(hasPictures(), cutoff));
        }
    }
}

} // namespace

// Built once, with the text columns followed by the date columns.
const QStringList& MaskedColumns() {
    static const QStringList columns = kMaskedTexts + kMaskedDates;
    return columns;
}

RetentionPolicy ReadRetentionPolicy(const Settings& settings, const QString& programFolder,
                                    const QStringList& pictureFolders) {
    RetentionPolicy policy;
    // A negative number of days is read as 0, which leaves that period unapplied. Holding back
    // untransferred rows is on unless the setting turns it off.
    policy.imageDays = std::max(0, settings.ReadInt(kMainSettings, kPrivacySection, kImageRetentionKey, 0));
    policy.personalDays =
        std::max(0, settings.ReadInt(kMainSettings, kPrivacySection, kPersonalRetentionKey, 0));
    policy.keepUntransferred =
        settings.ReadFlag(kMainSettings, kPrivacySection, kKeepUntransferredKey, QStringLiteral("1"));
    policy.programFolder = programFolder;
    policy.pictureFolders = pictureFolders;
    return policy;
}

RetentionOutcome ApplyRetention(QSqlDatabase db, DialectKind kind, const RetentionPolicy& policy,
                                const QDateTime& now, const AuditIdentity& who) {
    RetentionOutcome outcome;
    // An inactive policy returns an empty outcome before any query is run.
    if (!policy.active()) {
        return outcome;
    }
    // Each batch's commit need not wait for the disk: a batch lost to a power cut is simply due again at
    // the next start (its pictures are gone by then, and paths to missing files are emptied then too).
    // The connection's own setting comes back afterwards, for the saves that may follow on it.
    QString synchronous;
    if (kind == DialectKind::SQLite) {
        QSqlQuery pragma(db);
        // The connection's value is restored afterwards only if it could be read here. If it
        // cannot be read, the run keeps the current setting.
        if (pragma.exec(QStringLiteral("PRAGMA synchronous")) && pragma.next()) {
            synchronous = pragma.value(0).toString();
            QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        }
    }
    try {
        // Only EException is caught. The counts reached before a failure stay in the outcome
        // beside its error.
        RetentionRun(db, kind, policy, now, who).apply(outcome);
    } catch (const EException& e) {
        outcome.error = e.text();
    }
    if (!synchronous.isEmpty()) {
        // The saved value passes through toInt, so only a number goes into the statement.
        QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous=") + QString::number(synchronous.toInt()));
    }
    return outcome;
}

// Joins the non-zero counts and the error, cut to 300 characters, into one Turkish sentence, or
// returns empty when nothing happened. For example, 3 and 2 give "Saklama süresi: 3 kaydın belge
// resimleri silindi; 2 kaydın kişisel verileri maskelendi."
QString RetentionStatus(const RetentionOutcome& outcome) {
    QStringList parts;
    if (outcome.imagesRemoved > 0) {
        parts << QStringLiteral("%1 kaydın belge resimleri silindi").arg(outcome.imagesRemoved);
    }
    if (outcome.masked > 0) {
        parts << QStringLiteral("%1 kaydın kişisel verileri maskelendi").arg(outcome.masked);
    }
    if (outcome.keptForTransfer > 0) {
        parts << QStringLiteral("%1 kayıt aktarılmayı beklediği için saklandı").arg(outcome.keptForTransfer);
    }
    if (outcome.filesNotRemoved > 0) {
        parts << QStringLiteral("%1 resim dosyası silinemedi").arg(outcome.filesNotRemoved);
    }
    if (!outcome.error.isEmpty()) {
        parts << QStringLiteral("saklama süresi uygulanamadı: ") + outcome.error.left(300);
    }
    return parts.isEmpty() ? QString()
                           : QStringLiteral("Saklama süresi: ") + parts.join(QStringLiteral("; ")) + u'.';
}
