#pragma once

#include "records/kimlik_columns.h"

#include <QString>
#include <QStringList>
#include <QVariant>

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

    // An INSERT of the given columns whose result set is the new row's KIMLIKID.
    QString insertReturningId(const QStringList& columns) const;

    // One page of rows in KIMLIKID order (descending when backwards); where starts with "WHERE".
    QString pageQuery(const QString& columns, const QString& where, bool backwards, int limit,
                      qint64 offset) const;

    // A case-insensitive (Turkish rules) "begins with" match: SQL with one placeholder and its value.
    QString prefixMatch(const QString& column) const;
    QVariant prefixMatchValue(const QString& text) const;

    QVariant boolValue(bool value) const;

private:
    DialectKind kind_;
};

// Upper case by Turkish rules: i -> İ, ı -> I; the same on every database.
QString TurkishUpper(const QString& text);

// Lower- and upper-case letters in matching order, for SQL translate().
inline const QString kTurkishLower = QStringLiteral("abcçdefgğhıijklmnoöpqrsştuüvwxyzâîû");
inline const QString kTurkishUpper = QStringLiteral("ABCÇDEFGĞHIİJKLMNOÖPQRSŞTUÜVWXYZÂÎÛ");
