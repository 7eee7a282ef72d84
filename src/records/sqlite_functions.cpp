/*
 * Registers TRUPPER on the SQLite connection behind a Qt database, so that SQL can upper-case text
 * by Turkish rules through TurkishUpper. Plain ASCII text takes a byte-level path that avoids the
 * conversion to QString.
 */
#include "records/sqlite_functions.h"

#include "records/sql_dialect.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace {

void trUpper(sqlite3_context* context, int argc, sqlite3_value** argv) {
    // A NULL argument or a wrong argument count gives NULL.
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int size = sqlite3_value_bytes(argv[0]);
    // The list filter calls this once per row of a possibly large table: plain ASCII, the usual
    // case for most letters, is folded in place; only other text goes through QString.
    bool ascii = true;
    for (int i = 0; i < size && ascii; ++i) {
        ascii = static_cast<unsigned char>(text[i]) < 0x80;
    }
    if (ascii) {
        QByteArray upper(text, size);
        for (char& c : upper) {
            if (c >= 'a' && c <= 'z') {
                // Lower-case i is kept as it is because it folds to İ, which is outside ASCII. Any
                // i then sends the whole text through TurkishUpper: kaya becomes KAYA here, while
                // ali takes the QString path.
                c = static_cast<char>(c == 'i' ? 'i' : c - 'a' + 'A');
            }
        }
        if (!upper.contains('i')) {
            // SQLITE_TRANSIENT makes SQLite copy the local buffer before it is freed.
            sqlite3_result_text(context, upper.constData(), size, SQLITE_TRANSIENT);
            return;
        }
    }
    const QByteArray upper = TurkishUpper(QString::fromUtf8(text, size)).toUtf8();
    sqlite3_result_text(context, upper.constData(), static_cast<int>(upper.size()), SQLITE_TRANSIENT);
}

} // namespace

void RegisterSqliteFunctions(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    // A connection from any other driver is left without the function.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        return;
    }
    auto* connection = *static_cast<sqlite3* const*>(handle.data());
    if (connection != nullptr) {
        // SQLITE_DETERMINISTIC declares that the same input always gives the same result.
        sqlite3_create_function_v2(connection, "TRUPPER", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   trUpper, nullptr, nullptr, nullptr);
    }
}
