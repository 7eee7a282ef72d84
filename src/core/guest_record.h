#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class ReadingForm;

// One guest's record as Vizor reads, shows, stores and hands it on: the texts of the KIMLIK columns
// as the operator sees them (dates "dd.MM.yyyy"), the paths of both side pictures (ONYUZ, ARKAYUZ),
// and the columns whose checks failed with the reason. Columns are named as in KIMLIK (upper case,
// see `columns::k…`); the row's number is apart from the texts.
class GuestRecord {
public:
    // KIMLIKID; -1 while the record is not stored.
    qint64 id() const { return id_; }
    void setId(qint64 id) { id_ = id; }

    // Empty for a column never set.
    QString text(const QString& column) const { return texts_.value(column); }
    // A name that is no column of KIMLIK is ignored, as the form ignores unknown edits.
    void setText(const QString& column, const QString& text);
    bool hasText(const QString& column) const { return !texts_.value(column).isEmpty(); }
    // The columns set, with their texts.
    const QHash<QString, QString>& texts() const { return texts_; }

    QString frontImagePath() const;
    QString backImagePath() const;

    // A column whose text failed its check (a check digit, a date), with the reason the operator
    // is shown; a later pass of the same check clears it.
    void markFailed(const QString& column, const QString& reason);
    void clearFailed(const QString& column);
    const QHash<QString, QString>& failedChecks() const { return failed_; }
    // The failed columns in the order their checks ran.
    const QStringList& failedColumns() const { return failedOrder_; }

    bool operator==(const GuestRecord& other) const = default;

private:
    qint64 id_ = -1;
    QHash<QString, QString> texts_;
    QHash<QString, QString> failed_;
    QStringList failedOrder_;
};

// The record the form's edits show: every edit that shows a column; the row's number from its
// read-only edit (-1 when empty).
GuestRecord RecordOfForm(const ReadingForm& form);
// The text a labelled edit shows for the record: the row's number for its read-only edit, empty for an
// edit that shows no column (the reference text, the zone lines).
QString TextOfEdit(const GuestRecord& record, const QString& edit);
// Puts a record into the form's edits; edits that show no column (the reference text, the zone
// lines) keep their texts, edits of columns the record does not set are emptied.
void ShowRecordInForm(const GuestRecord& record, ReadingForm& form);
