#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class ReadingForm;

// The edits whose zone check digit failed in the last reading. A mark lasts until its edit's text
// changes, whoever changes it, so a corrected or cleared field loses it. Like the field checks, the
// marks only inform; the edits' colour binding shows a field as warned when either source warns.
class MrzCheckMarks : public QObject {
    Q_OBJECT
public:
    explicit MrzCheckMarks(ReadingForm& form, QObject* parent = nullptr);

    bool isWarning(const QString& field) const { return marked_.contains(field); }
    // Marks exactly these fields; marks of earlier readings end.
    void setFailed(const QStringList& fields);

Q_SIGNALS:
    // Sent only when a field's mark really changes.
    void markChanged(const QString& field, bool warning);

private:
    void unmark(const QString& field);

    QSet<QString> marked_;
};
