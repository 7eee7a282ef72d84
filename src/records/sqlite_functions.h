#pragma once

#include <QSqlDatabase>

// Adds TRUPPER(text), Turkish upper case, to an open SQLite connection, so the list filter folds
// i/İ and ı/I the same way on SQLite as on the server databases.
void RegisterSqliteFunctions(const QSqlDatabase& db);
