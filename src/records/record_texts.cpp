/*
 * Turns a KIMLIK row into the desk's display texts. Every known column starts out empty, and each
 * non-NULL field of the row then overwrites its entry, with date columns formatted by their
 * display format or the common date text.
 */
#include "records/record_texts.h"

#include "core/date_rules.h"
#include "core/kimlik_columns.h"

#include <QVariant>

QHash<QString, QString> RecordTexts(const QSqlRecord& record) {
    QHash<QString, QString> texts;
    for (const KimlikColumn& column : KimlikColumns()) {
        texts.insert(column.name, QString());
    }
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i).toUpper();
        const QVariant value = record.value(i);
        // A NULL keeps the empty text set above, so a NULL field and a missing field look the
        // same.
        if (value.isNull()) {
            continue;
        }
        const KimlikColumn* column = FindKimlikColumn(name);
        QString text;
        if (column != nullptr && column->type == ColumnType::DateTime) {
            text = column->displayFormat.isEmpty() ? DateTextOfValue(value)
                                                   : DateTimeOfValue(value).toString(column->displayFormat);
        } else {
            text = value.toString();
        }
        texts.insert(name, text);
    }
    return texts;
}
