#pragma once

#include <QString>
#include <vector>

enum class ColumnType { AutoIncrement, Text, Integer, DateTime, Boolean };

// One column of the table KIMLIK, in the table's column order.
struct KimlikColumn {
    QString name;
    ColumnType type;
    int size;              // characters of a text column, 0 otherwise
    QString label;         // caption in the record list; the name where empty
    QString displayFormat; // QDateTime format of the list, empty: the default date text

    QString caption() const { return label.isEmpty() ? name : label; }
};

const std::vector<KimlikColumn>& KimlikColumns();
const KimlikColumn* FindKimlikColumn(const QString& name); // case-insensitive

// A column of the record list, in the list's order, with its design width in pixels.
struct ListColumn {
    QString name;
    int width;
    bool hidden;
};

const std::vector<ListColumn>& RecordListColumns();

inline const QString kKimlikTable = QStringLiteral("KIMLIK");
inline const QString kKimlikId = QStringLiteral("KIMLIKID");
