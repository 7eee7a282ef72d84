#pragma once

#include "records_test_support.h"

#include <QString>
#include <gtest/gtest.h>

// The databases the record tests run against: the embedded default, PostgreSQL through its own
// driver, and the same PostgreSQL through ODBC so the ODBC path runs for real.
enum class Backend { SQLite, PostgreSQL, OdbcPostgreSQL };

inline std::string BackendName(const testing::TestParamInfo<Backend>& info) {
    switch (info.param) {
    case Backend::SQLite:
        return "SQLite";
    case Backend::PostgreSQL:
        return "PostgreSQL";
    case Backend::OdbcPostgreSQL:
        return "OdbcPostgreSQL";
    }
    return "?";
}

// Points the program folder's settings at the backend; a PostgreSQL backend whose server did not
// start fails the test rather than skipping it.
inline void UseBackend(Backend backend, const ProgramFolder& folder) {
    if (backend == Backend::SQLite) {
        return; // the built-in default
    }
    const PostgresServer& server = PostgresServer::instance();
    ASSERT_TRUE(server.failure().isEmpty()) << server.failure().toStdString();
    server.reset();
    folder.setConnectionString(backend == Backend::PostgreSQL ? server.adoConnectionString()
                                                              : server.odbcConnectionString());
}
