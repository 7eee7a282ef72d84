#pragma once

#include "core/kimlik_columns.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// A WHERE clause or a part of one, with its bound values.
struct SqlCondition {
    QString sql;
    QVariantList values;
};

// Text columns of the list whose filter is backed by an index.
inline const QStringList kIndexedTextColumns = {QStringLiteral("SOYADI"), QStringLiteral("ADI"),
                                                QStringLiteral("TCNO"), QStringLiteral("PASS_NO")};

// The SQLite list indexes of the text columns are named KIMLIK_<column> followed by this.
inline const QString kListIndexSuffix = QStringLiteral("_LISTE");

enum class DialectKind { SQLite, SqlServer, PostgreSQL };

// Every statement text that differs between the databases the record store can live in.
// SQLite stands where a Windows installation had its Access file; SQL Server and PostgreSQL are
// the server databases.
class SqlDialect {
public:
    explicit SqlDialect(DialectKind kind = DialectKind::SQLite) : kind_(kind) {}
    DialectKind kind() const { return kind_; }
    bool isServer() const { return kind_ != DialectKind::SQLite; }

    QString quote(const QString& identifier) const;

    // Conditions of the list query, each with its leading " AND ".
    QString notDeletedCondition() const;
    QString notTransferredCondition() const;

    // The type of a column added by the table upgrade; empty when this database has none for it.
    QString upgradeColumnType(const KimlikColumn& column) const;
    QString addColumnStatement(const QString& table, const KimlikColumn& column) const;
    QString createTableStatement() const;
    // The one-off widening of AKTARILDI to an integer; empty where column types are not fixed.
    QString aktarildiToIntegerStatement() const;
    // Makes a text column as wide as the table now has it; empty where text columns have no fixed width.
    QString widenColumnStatement(const KimlikColumn& column) const;

    // An INSERT of the given columns whose result set is the new row's KIMLIKID.
    QString insertReturningId(const QStringList& columns) const;

    // One page of rows in KIMLIKID order (descending when backwards); where starts with "WHERE".
    QString pageQuery(const QString& columns, const QString& where, bool backwards, int limit,
                      qint64 offset) const;

    // A case-insensitive (Turkish rules) "begins with" match of a text column, with " AND " before
    // it; "*", "%" and "_" in the text are wildcards.
    // Without useIndex the match leaves the column's index alone, for reading many matching rows
    // in key order, where walking the key is quicker than sorting what the index finds.
    SqlCondition textPrefixMatch(const QString& column, const QString& text, bool useIndex = true) const;
    // Indexes that keep the list's filters quick on a large table; run at every connect.
    QStringList indexStatements() const;

    QVariant boolValue(bool value) const;

private:
    DialectKind kind_;
};

// Upper case by Turkish rules: i -> İ, ı -> I; the same on every database.
QString TurkishUpper(const QString& text);

// Lower- and upper-case letters in matching order, for SQL translate().
inline const QString kTurkishLower = QStringLiteral("abcçdefgğhıijklmnoöpqrsştuüvwxyzâîû");
inline const QString kTurkishUpper = QStringLiteral("ABCÇDEFGĞHIİJKLMNOÖPQRSŞTUÜVWXYZÂÎÛ");
