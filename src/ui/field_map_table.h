#pragma once

#include "transfer/field_map.h"

class QTableWidget;

// Shows a send list in a two-column key/value table ("Aktarılacak  Bilgi", "Aktarılacak  Yer").
void ShowFieldMapRows(QTableWidget* table, const QList<FieldMapRow>& rows);
// The table's rows as they stand.
QList<FieldMapRow> FieldMapRowsOf(const QTableWidget* table);
