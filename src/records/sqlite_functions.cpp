#include "records/sqlite_functions.h"

#include "records/sql_dialect.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace {

void trUpper(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QByteArray upper = TurkishUpper(QString::fromUtf8(text, sqlite3_value_bytes(argv[0]))).toUtf8();
    sqlite3_result_text(context, upper.constData(), static_cast<int>(upper.size()), SQLITE_TRANSIENT);
}

} // namespace

void RegisterSqliteFunctions(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        return;
    }
    auto* connection = *static_cast<sqlite3* const*>(handle.data());
    if (connection != nullptr) {
        sqlite3_create_function_v2(connection, "TRUPPER", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   trUpper, nullptr, nullptr, nullptr);
    }
}
