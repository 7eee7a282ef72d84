/*
 * Stores a guest's column texts and failed checks, and moves texts between the record and the
 * reading form. Edit names are mapped to columns through ColumnOfEditName. KIMLIKID is handled
 * apart because it lives in id_ rather than among the texts. Failed columns are kept in a hash for
 * their reasons and in a list for their order.
 */
#include "core/guest_record.h"

#include "core/edit_names.h"
#include "core/kimlik_columns.h"
#include "core/reading_form.h"

void GuestRecord::setText(const QString& column, const QString& text) {
    const KimlikColumn* known = FindKimlikColumn(column);
    if (known == nullptr) {
        return;
    }
    // Stored under the table's spelling of the name, so 'tcno' and 'TCNO' both land on the key
    // TCNO.
    texts_.insert(known->name, text);
}

QString GuestRecord::frontImagePath() const {
    return text(columns::kFrontImage);
}

QString GuestRecord::backImagePath() const {
    return text(columns::kBackImage);
}

void GuestRecord::markFailed(const QString& column, const QString& reason) {
    // A repeated failure of the same column replaces its reason but keeps its first place in the
    // order.
    if (!failed_.contains(column)) {
        failedOrder_ << column;
    }
    failed_.insert(column, reason);
}

void GuestRecord::clearFailed(const QString& column) {
    failed_.remove(column);
    failedOrder_.removeAll(column);
}

GuestRecord RecordOfForm(const ReadingForm& form) {
    GuestRecord record;
    for (const QString& edit : form.names()) {
        const QString column = ColumnOfEditName(edit);
        if (column.isEmpty()) {
            continue;
        }
        if (column == kKimlikId) {
            bool isNumber = false;
            // ' 42 ' gives 42. Empty or non-numeric text gives -1, the id of a record not stored.
            const qint64 id = form.text(edit).trimmed().toLongLong(&isNumber);
            record.setId(isNumber ? id : -1);
            continue;
        }
        record.setText(column, form.text(edit));
    }
    return record;
}

QString TextOfEdit(const GuestRecord& record, const QString& edit) {
    const QString column = ColumnOfEditName(edit);
    if (column == kKimlikId) {
        // An id of -1 shows as empty text, the same as ShowRecordInForm does.
        return record.id() < 0 ? QString() : QString::number(record.id());
    }
    return column.isEmpty() ? QString() : record.text(column);
}

void ShowRecordInForm(const GuestRecord& record, ReadingForm& form) {
    for (const QString& edit : form.names()) {
        const QString column = ColumnOfEditName(edit);
        if (column.isEmpty()) {
            continue;
        }
        if (column == kKimlikId) {
            form.setText(edit, record.id() < 0 ? QString() : QString::number(record.id()));
            continue;
        }
        form.setText(edit, record.text(column));
    }
}
