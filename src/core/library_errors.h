#pragma once

#include <QString>

// The Turkish line that says what a library's (SQLite, libpq, ODBC, Qt) English message means for the
// desk — a full disk, a refused connection, a time-out, a refused login; empty when the message is
// none of these.
QString LibraryErrorCause(const QString& libraryText);

// The cause line, when there is one, above the library's own text, which stays for whoever looks further.
QString WithLibraryErrorCause(const QString& libraryText);
