#include "records/sql_dialect.h"

QString TurkishUpper(const QString& text) {
    QString out;
    out.reserve(text.size());
    // Only the letters of the table fold, so SQLite's function and PostgreSQL's translate() agree.
    for (QChar c : text) {
        const qsizetype at = kTurkishLower.indexOf(c);
        out += at >= 0 ? kTurkishUpper.at(at) : c;
    }
    return out;
}

QString SqlDialect::quote(const QString& identifier) const {
    if (kind_ == DialectKind::PostgreSQL) {
        return identifier; // unquoted, so it folds like the names the table was created with
    }
    return u'[' + identifier + u']';
}

QString SqlDialect::notDeletedCondition() const {
    switch (kind_) {
    case DialectKind::SqlServer:
        return QStringLiteral(" AND (ISNULL(SILINDI,0)=0)");
    case DialectKind::PostgreSQL:
        return QStringLiteral(" AND (COALESCE(SILINDI,FALSE)=FALSE)");
    case DialectKind::SQLite:
        break;
    }
    return QStringLiteral(" AND (SILINDI=0) ");
}

QString SqlDialect::notTransferredCondition() const {
    switch (kind_) {
    case DialectKind::SqlServer:
        return QStringLiteral(" AND ISNULL(AKTARILDI,0)=0  ");
    case DialectKind::PostgreSQL:
        return QStringLiteral(" AND COALESCE(AKTARILDI,0)=0  ");
    case DialectKind::SQLite:
        break;
    }
    return QStringLiteral(" AND AKTARILDI=0  ");
}

QString SqlDialect::upgradeColumnType(const KimlikColumn& column) const {
    const QString n = QString::number(column.size);
    switch (column.type) {
    case ColumnType::Text:
        switch (kind_) {
        case DialectKind::SqlServer:
            return QStringLiteral("NVarChar (") + n + u')';
        case DialectKind::PostgreSQL:
            return QStringLiteral("VARCHAR (") + n + u')';
        case DialectKind::SQLite:
            return QStringLiteral("Text (") + n + u')';
        }
        break;
    case ColumnType::AutoIncrement:
        return {}; // a key cannot be added to a filled table on any of them
    case ColumnType::Integer:
        return QStringLiteral("INTEGER");
    case ColumnType::DateTime:
        return kind_ == DialectKind::PostgreSQL ? QStringLiteral("TIMESTAMP") : QStringLiteral("DATETIME");
    case ColumnType::Boolean:
        return kind_ == DialectKind::PostgreSQL ? QStringLiteral("BOOLEAN") : QStringLiteral("BIT");
    }
    return {};
}

QString SqlDialect::addColumnStatement(const QString& table, const KimlikColumn& column) const {
    const QString type = upgradeColumnType(column);
    if (type.isEmpty()) {
        return {};
    }
    return QStringLiteral("ALTER TABLE ") + quote(table) + QStringLiteral(" ADD ") + column.name + u' ' +
           type;
}

QString SqlDialect::createTableStatement() const {
    QStringList defs;
    for (const KimlikColumn& column : KimlikColumns()) {
        if (column.type != ColumnType::AutoIncrement) {
            defs << column.name + u' ' + upgradeColumnType(column);
            continue;
        }
        switch (kind_) {
        case DialectKind::SqlServer:
            defs << column.name + QStringLiteral(" INT IDENTITY(1,1) PRIMARY KEY");
            break;
        case DialectKind::PostgreSQL:
            defs << column.name + QStringLiteral(" SERIAL PRIMARY KEY");
            break;
        case DialectKind::SQLite:
            defs << column.name + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
            break;
        }
    }
    return QStringLiteral("CREATE TABLE ") + kKimlikTable + QStringLiteral(" (") +
           defs.join(QStringLiteral(", ")) + u')';
}

QString SqlDialect::widenColumnStatement(const KimlikColumn& column) const {
    switch (kind_) {
    case DialectKind::SqlServer:
        return QStringLiteral("ALTER TABLE KIMLIK ALTER COLUMN ") + column.name + u' ' +
               upgradeColumnType(column);
    case DialectKind::PostgreSQL:
        return QStringLiteral("ALTER TABLE KIMLIK ALTER COLUMN ") + column.name + QStringLiteral(" TYPE ") +
               upgradeColumnType(column);
    case DialectKind::SQLite:
        break;
    }
    return {};
}

QString SqlDialect::aktarildiToIntegerStatement() const {
    switch (kind_) {
    case DialectKind::SqlServer:
        return QStringLiteral("ALTER TABLE KIMLIK ALTER COLUMN AKTARILDI INT ");
    case DialectKind::PostgreSQL:
        return QStringLiteral("ALTER TABLE KIMLIK ALTER COLUMN AKTARILDI TYPE INTEGER USING "
                              "NULLIF(TRIM(CAST(AKTARILDI AS VARCHAR)),'')::INTEGER");
    case DialectKind::SQLite:
        break;
    }
    return {};
}

QString SqlDialect::insertReturningId(const QStringList& columns) const {
    QStringList marks;
    marks.fill(QStringLiteral("?"), columns.size());
    const QString head = QStringLiteral("INSERT INTO ") + kKimlikTable + QStringLiteral(" (") +
                         columns.join(QStringLiteral(", ")) + QStringLiteral(") ");
    const QString values = QStringLiteral("VALUES (") + marks.join(QStringLiteral(", ")) + u')';
    if (kind_ == DialectKind::SqlServer) {
        return head + QStringLiteral("OUTPUT INSERTED.KIMLIKID ") + values;
    }
    return head + values + QStringLiteral(" RETURNING KIMLIKID");
}

QString SqlDialect::pageQuery(const QString& columns, const QString& where, bool backwards, int limit,
                              qint64 offset) const {
    const QString order =
        QStringLiteral(" ORDER BY KIMLIKID") + (backwards ? QStringLiteral(" DESC") : QString());
    const QString head =
        QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + kKimlikTable + u' ' + where;
    if (kind_ == DialectKind::SqlServer) {
        return head + order +
               QStringLiteral(" OFFSET %1 ROWS FETCH NEXT %2 ROWS ONLY").arg(offset).arg(limit);
    }
    return head + order + QStringLiteral(" LIMIT %1 OFFSET %2").arg(limit).arg(offset);
}

namespace {

QString translated(const QString& column) {
    // Spelled out rather than upper(), whose result depends on the server's locale.
    return QStringLiteral("translate(") + column + QStringLiteral(", '") + kTurkishLower +
           QStringLiteral("', '") + kTurkishUpper + QStringLiteral("')");
}

// The leading part of a folded pattern that SQLite's own LIKE (ASCII case-insensitive) may match
// through an index: it ends before a wildcard, before a letter outside ASCII and before "I", which
// can also stand for a dotless ı.
QString asciiPrefix(const QString& folded) {
    QString prefix;
    for (QChar c : folded) {
        if (c.unicode() >= 0x80 || c == u'I' || c == u'%' || c == u'_') {
            break;
        }
        prefix += c;
    }
    return prefix;
}

} // namespace

SqlCondition SqlDialect::textPrefixMatch(const QString& column, const QString& text, bool useIndex) const {
    QString pattern = text;
    pattern.replace(u'*', u'%');
    pattern += u'%';
    // A lower-case "i" is "İ" in a Turkish name and "I" in a foreign one ("maria" finds "MARIA"):
    // both foldings are tried where they differ.
    QString latinPattern = pattern;
    latinPattern.replace(u'i', u'I');
    const bool twoFoldings = latinPattern != pattern;
    auto either = [&](const QString& folded, const QString& latin, const QString& one) {
        return twoFoldings ? SqlCondition{QStringLiteral(" AND (") + one + QStringLiteral(" OR ") + one +
                                              QStringLiteral(")"),
                                          {folded, latin}}
                           : SqlCondition{QStringLiteral(" AND ") + one, {folded}};
    };
    switch (kind_) {
    case DialectKind::SqlServer:
        // The Turkish collation folds i/İ and ı/I itself; the Latin one folds i/I.
        if (twoFoldings) {
            return {QStringLiteral(" AND (") + column + QStringLiteral(" COLLATE Turkish_CI_AS LIKE ? OR ") +
                        column + QStringLiteral(" COLLATE Latin1_General_CI_AS LIKE ?)"),
                    {pattern, pattern}};
        }
        return {QStringLiteral(" AND ") + column + QStringLiteral(" COLLATE Turkish_CI_AS LIKE ?"),
                {pattern}};
    case DialectKind::PostgreSQL:
        return either(TurkishUpper(pattern), TurkishUpper(latinPattern),
                      translated(column) + QStringLiteral(" LIKE ?"));
    case DialectKind::SQLite:
        break;
    }
    const QString folded = TurkishUpper(pattern);
    SqlCondition condition = either(folded, TurkishUpper(latinPattern),
                                    QStringLiteral("TRUPPER(") + column + QStringLiteral(") LIKE ?"));
    const QString prefix = asciiPrefix(folded).toLower();
    if (useIndex && !prefix.isEmpty() && prefix.back().unicode() < 0x7f &&
        kIndexedTextColumns.contains(column)) {
        // A coarser range first, which the NOCASE index answers without reading every row; NOCASE
        // compares ASCII letters as lower case, so the range ends after the lower-case prefix.
        QString end = prefix;
        end.back() = QChar(end.back().unicode() + 1);
        const QString nocase = column + QStringLiteral(" COLLATE NOCASE");
        condition.sql = QStringLiteral(" AND ") + nocase + QStringLiteral(">=? AND ") + nocase +
                        QStringLiteral("<?") + condition.sql;
        condition.values = QVariantList{prefix, end} + condition.values;
    }
    return condition;
}

QStringList SqlDialect::indexStatements() const {
    QStringList statements;
    auto add = [&](const QString& name, const QString& definition) {
        if (kind_ == DialectKind::SqlServer) {
            statements << QStringLiteral("IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name='%1') "
                                         "CREATE INDEX %1 ON KIMLIK (%2)")
                              .arg(name, definition);
        } else {
            statements
                << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON KIMLIK (%2)").arg(name, definition);
        }
    };
    add(QStringLiteral("KIMLIK_TARIH"), QStringLiteral("TARIH"));
    add(QStringLiteral("KIMLIK_SILINDI"), QStringLiteral("SILINDI, AKTARILDI"));
    for (const QString& column : kIndexedTextColumns) {
        const QString name = QStringLiteral("KIMLIK_") + column;
        if (kind_ == DialectKind::SQLite) {
            // The marks ride along, so the list counts a name prefix from the index alone instead of
            // reading every matching row for them (a million rows: seconds against tens of
            // milliseconds). The index without them, of earlier versions, goes.
            statements << QStringLiteral("DROP INDEX IF EXISTS ") + name;
            add(name + kListIndexSuffix, column + QStringLiteral(" COLLATE NOCASE, SILINDI, AKTARILDI"));
        } else if (kind_ == DialectKind::PostgreSQL) {
            add(name, translated(column) + QStringLiteral(" text_pattern_ops"));
        } else {
            add(name, column);
        }
    }
    return statements;
}

QVariant SqlDialect::boolValue(bool value) const {
    if (kind_ == DialectKind::PostgreSQL) {
        return value;
    }
    return value ? 1 : 0;
}
