#pragma once

#include <QMap>
#include <QString>
#include <functional>

// What a connection string in its ADO form (Key=Value;...) asks for, translated to a Qt SQL driver.
enum class DatabaseKind {
    SQLite,     // the embedded default
    SqlServer,  // an OLE DB provider for SQL Server, reached through ODBC (FreeTDS on Linux)
    Odbc,       // an ODBC string given as it is (Driver=... or DSN=...)
    PostgreSQL, // Provider=PostgreSQL
    Jet,        // an Access file of an old Windows installation: cannot be opened here
    Unknown,
};

struct ConnectionSpec {
    DatabaseKind kind = DatabaseKind::Unknown;
    QString qtDriver;     // QSQLITE, QODBC or QPSQL
    QString databaseName; // the file, the database or the whole ODBC string
    QString host;
    int port = -1;
    QString user;
    QString password;
    QString options;    // QSqlDatabase::setConnectOptions
    QString dataSource; // Data Source as written (the file of a file database)
    bool readOnly = false;

    bool isFile() const { return kind == DatabaseKind::SQLite || kind == DatabaseKind::Jet; }
};

// Keys are returned in lower case; values lose one level of surrounding quotes.
QMap<QString, QString> ParseConnectionPairs(const QString& text);

// programFolder ends with a separator; relative file paths are resolved against it.
ConnectionSpec ParseConnectionString(const QString& text, const QString& programFolder);

// The text with the value of every password key replaced, for messages.
QString RedactConnectionString(const QString& text);

// What a message quotes of a connection string: without passwords, cut to a line or two.
QString ConnectionStringForMessage(const QString& text);

// A driver's message with the value of every password key of a connection string it quotes replaced by
// "***" ("Password=…", "PWD={…}", libpq's "password=…"); the rest of the message is left as written.
QString MaskConnectionPasswords(QString text);

// The longest connection string read: real ones stay well under a few hundred characters, and a
// megabyte pasted by mistake must not reach the parser, a server or a message box.
constexpr int kMaxConnectionStringLength = 4096;

// The text with the value of every password key passed through change, everything else as written;
// a changed value that holds ";" is quoted the way the string's form allows (braces for ODBC).
QString MapConnectionPasswords(const QString& text, const std::function<QString(const QString&)>& change);

// The connect options that bound how long a server may take: a server that accepts the connection and
// then never answers must not hold the desk for ever. Empty for file databases.
QString ConnectionTimeoutOptions(const ConnectionSpec& connection, int connectSeconds, int statementSeconds);

// The built-in local database: an SQLite file under the program folder.
QString DefaultConnectionString();
