/*
 * Moves send-list rows into and out of a two-column QTableWidget. ShowFieldMapRows sets the row
 * count and fills read-only cells; FieldMapRowsOf reads them back in row order.
 */
#include "ui/field_map_table.h"

#include <QTableWidget>

void ShowFieldMapRows(QTableWidget* table, const QList<FieldMapRow>& rows) {
    // setRowCount drops surplus rows; setItem then replaces each remaining cell, and the table
    // owns the new items.
    table->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        auto* key = new QTableWidgetItem(rows[i].key);
        key->setFlags(key->flags() & ~Qt::ItemIsEditable);
        auto* value = new QTableWidgetItem(rows[i].value);
        value->setFlags(value->flags() & ~Qt::ItemIsEditable);
        table->setItem(i, 0, key);
        table->setItem(i, 1, value);
    }
}

QList<FieldMapRow> FieldMapRowsOf(const QTableWidget* table) {
    QList<FieldMapRow> rows;
    for (int i = 0; i < table->rowCount(); ++i) {
        const QTableWidgetItem* key = table->item(i, 0);
        const QTableWidgetItem* value = table->item(i, 1);
        // A row with an empty cell reads back with an empty string in that place.
        rows.append({key ? key->text() : QString(), value ? value->text() : QString()});
    }
    return rows;
}
