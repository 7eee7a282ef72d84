#pragma once

#include "records/audit_trail.h"
#include "records/sql_dialect.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

class Settings;

inline const QString kPrivacySection = QStringLiteral("Gizlilik");
inline const QString kImageRetentionKey = QStringLiteral("Resim Saklama Süresi (gün)");
inline const QString kPersonalRetentionKey = QStringLiteral("Kişisel Veri Saklama Süresi (gün)");
inline const QString kKeepUntransferredKey = QStringLiteral("Aktarılmamış Kayıtları Sakla");

// How long a guest's document images and personal fields stay. A record's age counts from its
// check-out date, or without one from when it was recorded.
struct RetentionPolicy {
    int imageDays = 0;    // 0: images stay
    int personalDays = 0; // 0: personal fields stay
    // A record not yet transferred (AKTARILDI 0, not deleted) waits for its transfer.
    bool keepUntransferred = true;
    // Relative picture paths are taken below it.
    QString programFolder;
    // Pictures are deleted only below these; a path elsewhere is only emptied.
    QStringList pictureFolders;
    int batchSize = 500;
    // Set by the desk when it closes: the run ends after the batch it is in.
    std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);

    bool active() const { return imageDays > 0 || personalDays > 0; }
};

RetentionPolicy ReadRetentionPolicy(const Settings& settings, const QString& programFolder,
                                    const QStringList& pictureFolders);

struct RetentionOutcome {
    qint64 imagesRemoved = 0; // records whose pictures went, masked ones included
    qint64 masked = 0;
    qint64 keptForTransfer = 0;
    qint64 filesNotRemoved = 0;
    QString error;
};

// The personal columns that masking empties; ADI and SOYADI get "*" so a masked row is seen as one.
const QStringList& MaskedColumns();

// Deletes the images and masks the personal fields that are due at `now`, in one transaction for each
// batch of records, each change with its audit row. db is a connection of the calling thread.
RetentionOutcome ApplyRetention(QSqlDatabase db, DialectKind kind, const RetentionPolicy& policy,
                                const QDateTime& now, const AuditIdentity& who);

// The status line after a run; empty when nothing was due.
QString RetentionStatus(const RetentionOutcome& outcome);
