/*
 * Parses Key=Value connection strings in ADO and ODBC form and turns them into a ConnectionSpec
 * for a Qt SQL driver. splitPairs cuts the text at semicolons outside quotes and braces,
 * ParseConnectionPairs keys the pairs in lower case, and ParseConnectionString picks the kind
 * mainly from the provider key, rewriting SQL Server OLE DB strings into a FreeTDS ODBC string.
 * RedactConnectionString and MapConnectionPasswords use the same splitter, change only password
 * values and rejoin everything else as written. MaskConnectionPasswords works instead on free
 * message text with a regular expression.
 */
#include "records/connection_string.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

// Compared after trimming and lowering, so "PWD", " Password " and "Jet OLEDB:Database Password"
// all match.
const QStringList kPasswordKeys = {QStringLiteral("password"), QStringLiteral("pwd"),
                                   QStringLiteral("jet oledb:database password")};

// Splits at ";" outside quotes and braces, as ADO and ODBC both allow quoted values.
QStringList splitPairs(const QString& text) {
    QStringList parts;
    QString current;
    // Null outside quotes; inside, the quote character that opened the value, and only that same
    // character closes it.
    QChar quote;
    int braces = 0;
    for (QChar c : text) {
        // Inside quotes nothing is special: ";" and braces are copied as text and the brace count
        // does not move.
        if (!quote.isNull()) {
            if (c == quote) {
                quote = QChar();
            }
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'{') {
            ++braces;
        } else if (c == u'}' && braces > 0) {
            --braces;
        } else if (c == u';' && braces == 0) {
            // The separator itself is not copied, since continue skips the append below. Example:
            // a="x;y";b=1 splits into a="x;y" and b=1.
            parts << current;
            current.clear();
            continue;
        }
        current += c;
    }
    // The last piece is kept even when empty, so a trailing ";" survives a split and join in the
    // rewriting functions: "a=1;" gives "a=1" and "", which join back to "a=1;".
    parts << current;
    return parts;
}

QString unquote(QString value) {
    value = value.trimmed();
    // Only a matching pair of the same quote is removed, and only once: 'x' gives x, while "x'
    // stays as written.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front()) {
        value = value.mid(1, value.size() - 2);
    }
    return value;
}

QString resolveFile(const QString& path, const QString& programFolder) {
    const bool windowsPath =
        (path.size() > 2 && path.at(1) == u':' && (path.at(2) == u'\\' || path.at(2) == u'/')) ||
        path.startsWith(QLatin1String("\\\\"));
    if (path.isEmpty() || windowsPath || QDir::isAbsolutePath(path)) {
        return path;
    }
    // Joined by plain concatenation, so programFolder must end with a separator: db/x.sqlite under
    // /opt/app/ becomes /opt/app/db/x.sqlite.
    return QDir::cleanPath(programFolder + path);
}

QString freeTdsDriver() {
    // The first of these two library paths that exists is named directly; when neither does, the
    // driver name {FreeTDS} is left for the ODBC manager to find.
    for (const char* path :
         {"/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so", "/usr/lib/aarch64-linux-gnu/odbc/libtdsodbc.so"}) {
        if (QFile::exists(QString::fromLatin1(path))) {
            return QString::fromLatin1(path);
        }
    }
    return QStringLiteral("{FreeTDS}");
}

// An ODBC value that holds ";" or braces must be wrapped in braces, with "}" doubled.
QString odbcValue(const QString& value) {
    if (!value.contains(u';') && !value.contains(u'{') && !value.contains(u'}')) {
        return value;
    }
    QString escaped = value;
    // Example: a;b} becomes {a;b}}}.
    escaped.replace(u'}', QStringLiteral("}}"));
    return u'{' + escaped + u'}';
}

void sqlServerThroughFreeTds(const QMap<QString, QString>& pairs, ConnectionSpec& parsed) {
    // Data Source wins over Server; a value written host,1433 splits into the server host and
    // Port=1433.
    QString server = pairs.value(QStringLiteral("data source"), pairs.value(QStringLiteral("server")));
    QString port;
    if (int comma = server.indexOf(u','); comma >= 0) {
        port = server.mid(comma + 1).trimmed();
        server = server.left(comma).trimmed();
    }
    QString odbc = QStringLiteral("Driver=%1;Server=%2;").arg(freeTdsDriver(), odbcValue(server));
    if (!port.isEmpty()) {
        odbc += QStringLiteral("Port=%1;").arg(port);
    }
    const QString database =
        pairs.value(QStringLiteral("initial catalog"), pairs.value(QStringLiteral("database")));
    if (!database.isEmpty()) {
        odbc += QStringLiteral("Database=%1;").arg(odbcValue(database));
    }
    odbc += QStringLiteral("TDS_Version=7.4;ClientCharset=UTF-8;");
    parsed.kind = DatabaseKind::SqlServer;
    parsed.qtDriver = QStringLiteral("QODBC");
    // The whole ODBC string goes into databaseName, where Qt's QODBC driver takes a full
    // connection string.
    parsed.databaseName = odbc;
    parsed.user = pairs.value(QStringLiteral("user id"), pairs.value(QStringLiteral("uid")));
    parsed.password = pairs.value(QStringLiteral("password"), pairs.value(QStringLiteral("pwd")));
}

} // namespace

QMap<QString, QString> ParseConnectionPairs(const QString& text) {
    QMap<QString, QString> pairs;
    for (const QString& part : splitPairs(text)) {
        const int eq = part.indexOf(u'=');
        // A part with no "=" or an empty key is dropped, and only the first "=" splits, so a value
        // may hold "="; a repeated key overwrites the earlier one.
        if (eq <= 0) {
            continue;
        }
        pairs.insert(part.left(eq).trimmed().toLower(), unquote(part.mid(eq + 1)));
    }
    return pairs;
}

ConnectionSpec ParseConnectionString(const QString& text, const QString& programFolder) {
    const QMap<QString, QString> pairs = ParseConnectionPairs(text);
    const QString provider = pairs.value(QStringLiteral("provider")).toLower();
    ConnectionSpec parsed;
    parsed.dataSource = pairs.value(QStringLiteral("data source"));

    // Jet is recognised by the provider or by ".Jet." anywhere in the raw text. Only its file path
    // is resolved, and qtDriver stays empty.
    if (text.contains(QLatin1String(".Jet.")) || provider.contains(QLatin1String("jet")) ||
        provider.contains(QLatin1String("microsoft.ace"))) {
        parsed.kind = DatabaseKind::Jet;
        parsed.dataSource = resolveFile(parsed.dataSource, programFolder);
        return parsed;
    }
    if (provider == QLatin1String("sqlite")) {
        parsed.kind = DatabaseKind::SQLite;
        parsed.qtDriver = QStringLiteral("QSQLITE");
        parsed.dataSource = resolveFile(parsed.dataSource, programFolder);
        parsed.databaseName = parsed.dataSource;
        const QString mode = pairs.value(QStringLiteral("mode")).toLower();
        // Only Mode=Read, in any case, opens read-only; any other mode, or none, reads and writes.
        parsed.readOnly = mode == QLatin1String("read");
        // A short wait for a lock held by another program, so a busy file fails with a message
        // instead of hanging the front desk.
        parsed.options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=1500");
        if (parsed.readOnly) {
            parsed.options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        }
        return parsed;
    }
    if (provider == QLatin1String("postgresql")) {
        parsed.kind = DatabaseKind::PostgreSQL;
        parsed.qtDriver = QStringLiteral("QPSQL");
        parsed.host = pairs.value(QStringLiteral("host"), pairs.value(QStringLiteral("server")));
        bool ok = false;
        const int port = pairs.value(QStringLiteral("port")).toInt(&ok);
        // A missing or non-numeric port becomes -1, which leaves the driver's default port.
        parsed.port = ok ? port : -1;
        parsed.databaseName = pairs.value(QStringLiteral("database"));
        // User Id is preferred over Username when both are given.
        parsed.user = pairs.value(QStringLiteral("user id"), pairs.value(QStringLiteral("username")));
        parsed.password = pairs.value(QStringLiteral("password"));
        return parsed;
    }
    // Prefix matches, so provider names with a version suffix are recognised too.
    if (provider.startsWith(QLatin1String("sqloledb")) || provider.startsWith(QLatin1String("sqlncli")) ||
        provider.startsWith(QLatin1String("msoledbsql"))) {
        sqlServerThroughFreeTds(pairs, parsed);
        return parsed;
    }
    // With no provider, a Driver= or DSN= string is handed to QODBC exactly as written, its
    // password included.
    if (provider.isEmpty() &&
        (pairs.contains(QStringLiteral("driver")) || pairs.contains(QStringLiteral("dsn")))) {
        parsed.kind = DatabaseKind::Odbc;
        parsed.qtDriver = QStringLiteral("QODBC");
        parsed.databaseName = text;
        return parsed;
    }
    // Anything else stays Unknown with an empty qtDriver, which TryConnection reports as a string
    // it did not recognise.
    return parsed;
}

QString RedactConnectionString(const QString& text) {
    QStringList parts = splitPairs(text);
    for (QString& part : parts) {
        const int eq = part.indexOf(u'=');
        if (eq > 0 && kPasswordKeys.contains(part.left(eq).trimmed().toLower())) {
            // The key and "=" are kept as written: Password=secret becomes Password=***. A quoted
            // value holding ";" is one part, so all of it is replaced.
            part = part.left(eq + 1) + QStringLiteral("***");
        }
    }
    return parts.join(u';');
}

QString MapConnectionPasswords(const QString& text, const std::function<QString(const QString&)>& change) {
    // The string counts as ODBC when it has no Provider key. This decides both how a value is
    // unwrapped and how a changed value is quoted again.
    const bool odbc = !ParseConnectionPairs(text).contains(QStringLiteral("provider"));
    QStringList parts = splitPairs(text);
    for (QString& part : parts) {
        const int eq = part.indexOf(u'=');
        if (eq <= 0 || !kPasswordKeys.contains(part.left(eq).trimmed().toLower())) {
            continue;
        }
        QString value = part.mid(eq + 1).trimmed();
        // An ODBC brace value loses its braces and its doubled "}}" become single, so change sees
        // the bare password: {a}}b} gives a}b.
        if (odbc && value.startsWith(u'{') && value.endsWith(u'}')) {
            value = value.mid(1, value.size() - 2).replace(QStringLiteral("}}"), QStringLiteral("}"));
        } else {
            value = unquote(value);
        }
        QString changed = change(value);
        // A changed value is quoted only when it holds ";", a quote or "{". In the ADO form it is
        // wrapped in single quotes when it holds a double quote, and in double quotes otherwise;
        // any other value is written bare.
        if (changed.contains(u';') || changed.contains(u'"') || changed.contains(u'\'') ||
            changed.contains(u'{')) {
            changed = odbc ? odbcValue(changed)
                           : (changed.contains(u'"') ? u'\'' + changed + u'\'' : u'"' + changed + u'"');
        }
        part = part.left(eq + 1) + changed;
    }
    return parts.join(u';');
}

QString DefaultConnectionString() {
    // Relative to the program folder, so a copied or moved folder keeps its own records.
    return QStringLiteral("Provider=SQLite;Data Source=db/ZARODODADIVA.sqlite");
}

QString ConnectionTimeoutOptions(const ConnectionSpec& connection, int connectSeconds, int statementSeconds) {
    QStringList options;
    // Options already in the spec come first, so SQLite's busy timeout and read-only flag are
    // kept.
    if (!connection.options.isEmpty()) {
        options << connection.options;
    }
    if (connection.kind == DatabaseKind::PostgreSQL) {
        // libpq takes the statement limit in milliseconds: 30 seconds becomes
        // statement_timeout=30000.
        options << QStringLiteral("connect_timeout=%1").arg(connectSeconds)
                << QStringLiteral("options='-c statement_timeout=%1'").arg(statementSeconds * 1000);
    } else if (connection.qtDriver == QLatin1String("QODBC")) {
        // Every QODBC connection, SQL Server or plain ODBC, gets its login and connection limits
        // in seconds.
        options << QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(connectSeconds)
                << QStringLiteral("SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(statementSeconds);
    }
    return options.join(u';');
}

QString ConnectionStringForMessage(const QString& text) {
    constexpr int kQuoted = 200;
    // Cut to the parser's limit before redacting, then to 200 characters with an ellipsis for
    // display.
    const QString redacted = RedactConnectionString(text.left(kMaxConnectionStringLength));
    return redacted.size() > kQuoted ? redacted.left(kQuoted) + QStringLiteral("…") : redacted;
}

QString MaskConnectionPasswords(QString text) {
    // Only a value written after a password key, as connection strings (ADO, ODBC, libpq) write it: the
    // same letters elsewhere in a message are a host, a user or a word, and stay.
    static const QRegularExpression passwordValue(
        QStringLiteral("(?<![\\p{L}\\p{N}_])(jet oledb:database password|password|passwd|pwd)(\\s*=\\s*)"
                       "('(?:[^']|'')*'|\"(?:[^\"]|\"\")*\"|\\{(?:[^}]|\\}\\})*\\}|[^;\\s'\")]*)"),
        QRegularExpression::CaseInsensitiveOption);
    // The key must not follow a letter, digit or underscore, so a longer word ending in "password"
    // is left alone. A value runs to its closing quote or brace, or else to ";", a space, a quote
    // or ")". Example: PWD={a;b} becomes PWD=***, and password='x''y' becomes password=***.
    return text.replace(passwordValue, QStringLiteral("\\1\\2***"));
}
