/*
 * Keeps the set of fields whose zone check digit failed and reports each change in that set
 * through markChanged. setFailed replaces the set after a reading, and any text change of a marked
 * field on the form takes that field out of it.
 */
#include "reading/mrz_check_marks.h"

#include "core/reading_form.h"

MrzCheckMarks::MrzCheckMarks(ReadingForm& form, QObject* parent) : QObject(parent) {
    connect(&form, &ReadingForm::textChanged, this, [this](const QString& field) { unmark(field); });
}

void MrzCheckMarks::setFailed(const QStringList& fields) {
    // The set is copied before the loop because unmark removes entries from marked_.
    const QSet<QString> earlier = marked_;
    for (const QString& field : earlier) {
        if (!fields.contains(field)) {
            unmark(field);
        }
    }
    // A field named twice, or one already marked, emits only once.
    for (const QString& field : fields) {
        if (!marked_.contains(field)) {
            marked_.insert(field);
            Q_EMIT markChanged(field, true);
        }
    }
}

void MrzCheckMarks::unmark(const QString& field) {
    if (marked_.remove(field)) {
        Q_EMIT markChanged(field, false);
    }
}
