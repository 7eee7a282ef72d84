#pragma once

#include "core/kimlik_columns.h"
#include "records/record_store.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QVector>
#include <map>

// The rows of the record list, read from the database a page at a time: the table may hold millions
// of rows, so counting and filtering happen in SQL and only the pages on screen stay in memory.
class RecordListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordListModel(RecordStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const ListColumn& listColumn(int section) const { return RecordListColumns().at(section); }
    int columnOf(const QString& name) const;

    // The filter row: one text per column, applied at once; an empty text drops the column's filter.
    void setColumnFilter(const QString& column, const QString& text);
    QString columnFilter(const QString& column) const { return filters_.value(column); }
    void clearFilters();
    // Up to `limit` values of a column among the rows the other columns' filters let through.
    QStringList distinctValues(const QString& column, int limit) const;

    // "Aktarılacaklar Renkli ": rows not yet transferred are drawn yellow.
    void setTransferColouring(bool on);
    bool transferColouring() const { return colourNotTransferred_; }

    // Rows of the list query ("Kayıt Sayısı") and rows that pass the filter ("Listelenen").
    qint64 totalCount() const { return total_; }
    qint64 filteredCount() const { return filtered_; }

    // The background of every cell of a row; invalid for the list's normal colours.
    QVariant rowColour(int row) const;

    qint64 idAt(int row) const;
    // -1 when the row is not in the filtered list.
    int rowOfId(qint64 id) const;

    // Reads the counts again and forgets the cached pages.
    void reload();

Q_SIGNALS:
    void filterChanged();
    void countsChanged(qint64 total, qint64 filtered);

private:
    using Row = QVector<QVariant>;
    struct Page {
        QVector<Row> rows;
        quint64 lastUse = 0;
    };
    void recount(bool total);
    SqlCondition condition(const QString& skipColumn = {}, bool useIndex = true) const;
    const Row* rowAt(int row) const;
    void loadPage(int page) const;
    qint64 count(const SqlCondition& condition) const;
    QString selectColumns() const;

    RecordStore& store_;
    QHash<QString, QString> filters_;
    bool colourNotTransferred_ = false;
    qint64 total_ = 0;
    qint64 filtered_ = 0;
    int silindiColumn_ = -1;
    int aktarildiColumn_ = -1;
    mutable std::map<int, Page> pages_;
    mutable quint64 useClock_ = 0;
};
