/*
 * Serves the KIMLIK record list to a Qt view without holding the whole table in memory. recount
 * runs SQL COUNTs for the list query and for the filtered rows, and rowCount reports the filtered
 * count. Rows are fetched in pages of 100 on first access, and the least recently used page is
 * dropped once six are cached. condition turns the per-column filter texts into one SQL WHERE
 * fragment, shared by the counts, the page reads, the distinct-value lookups and rowOfId. Store
 * signals for a reopen, a save or a change elsewhere reset the model and read the counts again.
 */
#include "records/record_list_model.h"

#include "core/date_rules.h"
#include "core/eexception.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

namespace {

// At most kCachedPages × kPageRows = 600 rows are held at once.
constexpr int kPageRows = 100;
constexpr std::size_t kCachedPages = 6;
// At this many filtered rows or more, paging asks condition for a match that does not use the
// filter's index. For example, 25000 matches give useIndex false, and 19999 give true.
constexpr qint64 kIndexedPagingLimit = 20000;

} // namespace

RecordListModel::RecordListModel(RecordStore& store, QObject* parent)
    : QAbstractTableModel(parent), store_(store) {
    // The positions of the deleted and transferred flags in a row, used by rowColour.
    silindiColumn_ = columnOf(QStringLiteral("SILINDI"));
    aktarildiColumn_ = columnOf(QStringLiteral("AKTARILDI"));
    connect(&store_, &RecordStore::reopened, this, &RecordListModel::reload);
    connect(&store_, &RecordStore::rowSaved, this, &RecordListModel::reload);
    // Another desk's save, change or deletion: the counts and pages are read again, the filter stays.
    connect(&store_, &RecordStore::changedElsewhere, this, &RecordListModel::reload);
}

int RecordListModel::columnOf(const QString& name) const {
    const auto& columns = RecordListColumns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int RecordListModel::rowCount(const QModelIndex& parent) const {
    // A count beyond INT_MAX is capped, because Qt rows are ints.
    return parent.isValid() ? 0 : static_cast<int>(std::min<qint64>(filtered_, INT_MAX));
}

int RecordListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(RecordListColumns().size());
}

QString RecordListModel::selectColumns() const {
    QStringList names;
    for (const ListColumn& column : RecordListColumns()) {
        names << column.name;
    }
    return names.join(QStringLiteral(", "));
}

// skipColumn leaves one column's own filter out, so distinctValues offers every value the other
// filters allow. A filter naming no KIMLIK column, a blank filter, an unparsable number or an
// unknown yes/no word adds no condition at all.
SqlCondition RecordListModel::condition(const QString& skipColumn, bool useIndex) const {
    const SqlDialect& dialect = store_.dialect();
    SqlCondition result{store_.listWhere(), {}};
    for (auto it = filters_.cbegin(); it != filters_.cend(); ++it) {
        const KimlikColumn* column = FindKimlikColumn(it.key());
        const QString text = it.value().trimmed();
        if (column == nullptr || text.isEmpty() || it.key() == skipColumn) {
            continue;
        }
        switch (column->type) {
        case ColumnType::Text: {
            const SqlCondition match = dialect.textPrefixMatch(column->name, text, useIndex);
            result.sql += match.sql;
            result.values += match.values;
            break;
        }
        case ColumnType::Integer:
        case ColumnType::AutoIncrement: {
            bool ok = false;
            const qint64 value = text.toLongLong(&ok);
            if (ok) {
                result.sql += QStringLiteral(" AND ") + column->name + QStringLiteral("=?");
                result.values << value;
            }
            break;
        }
        case ColumnType::DateTime: {
            // A whole day, so values with a time of day match their date.
            const QDateTime from = ParseShortDate(text);
            if (from.isValid()) {
                // A filter for day D matches D 00:00 up to, but not including, D+1 00:00. A stored
                // time of day therefore still matches its date.
                const QDateTime day(from.date(), QTime(0, 0));
                result.sql += QStringLiteral(" AND ") + column->name + QStringLiteral(">=? AND ") +
                              column->name + QStringLiteral("<?");
                result.values << day << day.addDays(1);
            }
            break;
        }
        case ColumnType::Boolean: {
            const QString lower = text.toLower();
            const bool on = lower == QLatin1String("1") || lower == QLatin1String("evet") ||
                            lower == QLatin1String("true");
            // QStringLiteral is needed here because "hayır" holds a letter outside Latin-1.
            const bool off = lower == QLatin1String("0") || lower == QStringLiteral("hayır") ||
                             lower == QLatin1String("false");
            if (on || off) {
                result.sql += QStringLiteral(" AND ") + column->name + QStringLiteral("=?");
                result.values << store_.dialect().boolValue(on);
            }
            break;
        }
        }
    }
    return result;
}

qint64 RecordListModel::count(const SqlCondition& c) const {
    QSqlQuery query = store_.exec(QStringLiteral("SELECT COUNT(*) FROM KIMLIK ") + c.sql, c.values);
    return query.next() ? query.value(0).toLongLong() : 0;
}

void RecordListModel::reload() {
    recount(true);
}

// The reset around clearing pages_ tells views that every cached row is gone. With total false,
// total_ keeps its value, because a filter does not change the list query. With no filters,
// filtered_ equals total_ without a second query. A failing count leaves both at 0.
void RecordListModel::recount(bool total) {
    beginResetModel();
    pages_.clear();
    if (total) {
        total_ = 0;
    }
    filtered_ = 0;
    if (store_.isOpen() && store_.isConnected()) {
        try {
            if (total) {
                total_ = count({store_.listWhere(), {}});
            }
            filtered_ = filters_.isEmpty() ? total_ : count(condition());
        } catch (const EException&) {
            total_ = 0;
            filtered_ = 0;
        }
    }
    endResetModel();
    Q_EMIT countsChanged(total_, filtered_);
}

// An empty text removes the filter. Removing one that was not set, or setting the same text again,
// returns without a recount or a filterChanged signal.
void RecordListModel::setColumnFilter(const QString& column, const QString& text) {
    if (text.isEmpty()) {
        if (filters_.remove(column) == 0) {
            return;
        }
    } else if (filters_.value(column) == text) {
        return;
    } else {
        filters_.insert(column, text);
    }
    recount(false);
    Q_EMIT filterChanged();
}

void RecordListModel::clearFilters() {
    if (filters_.isEmpty()) {
        return;
    }
    filters_.clear();
    recount(false);
    Q_EMIT filterChanged();
}

QStringList RecordListModel::distinctValues(const QString& name, int limit) const {
    const KimlikColumn* column = FindKimlikColumn(name);
    if (column == nullptr || !store_.isOpen() || !store_.isConnected()) {
        return {};
    }
    // The column's own filter is skipped. SQL Server takes the row limit as TOP and the other
    // dialects as LIMIT.
    const SqlCondition c = condition(name);
    const QString order = QStringLiteral(" ORDER BY ") + column->name;
    QString sql;
    if (store_.dialect().kind() == DialectKind::SqlServer) {
        sql = QStringLiteral("SELECT DISTINCT TOP %1 ").arg(limit) + column->name +
              QStringLiteral(" FROM KIMLIK ") + c.sql + order;
    } else {
        sql = QStringLiteral("SELECT DISTINCT ") + column->name + QStringLiteral(" FROM KIMLIK ") + c.sql +
              order + QStringLiteral(" LIMIT %1").arg(limit);
    }
    QStringList values;
    try {
        QSqlQuery query = store_.exec(sql, c.values);
        while (query.next()) {
            if (query.value(0).isNull()) {
                continue;
            }
            // Date-times collapse to their date, so several stored times of one day give one
            // entry. The limit counts rows before this, so fewer than `limit` texts can come back.
            const QString text = column->type == ColumnType::DateTime
                                     ? ShortDateText(DateTimeOfValue(query.value(0)).date())
                                     : query.value(0).toString();
            if (!text.isEmpty() && !values.contains(text)) {
                values << text;
            }
        }
    } catch (const EException&) {
        return {};
    }
    return values;
}

void RecordListModel::setTransferColouring(bool on) {
    if (on == colourNotTransferred_) {
        return;
    }
    colourNotTransferred_ = on;
    if (rowCount() > 0) {
        // Only the background changes, so one dataChanged over every row suffices. With no rows,
        // index(-1, …) would be invalid, which is why that case is skipped.
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
    }
}

void RecordListModel::loadPage(int page) const {
    const qint64 start = static_cast<qint64>(page) * kPageRows;
    const qint64 end = std::min<qint64>(start + kPageRows, filtered_);
    // Pages near the end are read backwards, so opening the list at its last row is as quick as at its first.
    const bool backwards = start > filtered_ / 2;
    const qint64 offset = backwards ? filtered_ - end : start;
    // Many matches are found soonest along the key; few are quicker through a filter's index.
    const SqlCondition c = condition({}, filtered_ < kIndexedPagingLimit);
    Page loaded;
    try {
        QSqlQuery query = store_.exec(store_.dialect().pageQuery(selectColumns(), c.sql, backwards,
                                                                 static_cast<int>(end - start), offset),
                                      c.values);
        const int columns = columnCount();
        while (query.next()) {
            Row row(columns);
            for (int i = 0; i < columns; ++i) {
                row[i] = query.value(i);
            }
            loaded.rows << row;
        }
    } catch (const EException&) {
        // A failed read caches an empty page, so its rows show as empty until the next reset.
        loaded.rows.clear();
    }
    if (backwards) {
        std::reverse(loaded.rows.begin(), loaded.rows.end());
    }
    // Eviction happens before insertion, so the cache never exceeds kCachedPages. The new page's
    // lastUse is stamped by rowAt.
    if (pages_.size() >= kCachedPages) {
        auto oldest = std::min_element(pages_.begin(), pages_.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        pages_.erase(oldest);
    }
    pages_[page] = std::move(loaded);
}

const RecordListModel::Row* RecordListModel::rowAt(int row) const {
    if (row < 0 || row >= rowCount()) {
        return nullptr;
    }
    const int page = row / kPageRows;
    auto it = pages_.find(page);
    if (it == pages_.end()) {
        loadPage(page);
        it = pages_.find(page);
    }
    // Each access gets a newer stamp, and loadPage evicts the lowest.
    it->second.lastUse = ++useClock_;
    const int inPage = row % kPageRows;
    // A page that came back short, such as an empty page after an error, yields null for the rows
    // it lacks.
    return inPage < it->second.rows.size() ? &it->second.rows[inPage] : nullptr;
}

QVariant RecordListModel::rowColour(int row) const {
    const Row* r = rowAt(row);
    if (r == nullptr) {
        return {};
    }
    // Deleted wins over not-transferred, so a deleted row is red even with colouring on.
    if (r->at(silindiColumn_).toBool()) {
        return QColor(Qt::red);
    }
    // An empty AKTARILDI is not "0": only a row known to be untransferred is marked.
    const QVariant& transfers = r->at(aktarildiColumn_);
    if (colourNotTransferred_ && !transfers.isNull() && transfers.toString() == QLatin1String("0")) {
        return QColor(Qt::yellow);
    }
    return {};
}

qint64 RecordListModel::idAt(int row) const {
    const Row* r = rowAt(row);
    return r == nullptr ? -1 : r->at(0).toLongLong();
}

int RecordListModel::rowOfId(qint64 id) const {
    if (id < 0 || filtered_ == 0) {
        return -1;
    }
    // The row asked for is nearly always on a page already read (the last one after a reopen).
    for (const auto& [page, cached] : pages_) {
        for (int i = 0; i < cached.rows.size(); ++i) {
            if (cached.rows[i].at(0).toLongLong() == id) {
                return page * kPageRows + i;
            }
        }
    }
    try {
        SqlCondition c = condition();
        // The first count confirms the id passes the filter at all. The row number is then the
        // count of matching rows with a smaller KIMLIKID. For example, matching ids 3, 7 and 9 put
        // id 9 at row 2.
        SqlCondition exact{c.sql + QStringLiteral(" AND KIMLIKID=?"), c.values + QVariantList{id}};
        if (count(exact) == 0) {
            return -1;
        }
        SqlCondition before{c.sql + QStringLiteral(" AND KIMLIKID<?"), c.values + QVariantList{id}};
        return static_cast<int>(count(before));
    } catch (const EException&) {
        return -1;
    }
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::BackgroundRole && role != Qt::ForegroundRole &&
        role != Qt::CheckStateRole && role != Qt::EditRole) {
        return {};
    }
    const Row* row = rowAt(index.row());
    if (row == nullptr) {
        return {};
    }
    const KimlikColumn* column = FindKimlikColumn(listColumn(index.column()).name);
    const QVariant& value = row->at(index.column());
    switch (role) {
    case Qt::BackgroundRole:
        return rowColour(index.row());
    case Qt::ForegroundRole:
        // Rows with a background colour take the palette's window-text colour as their text
        // colour.
        if (rowColour(index.row()).isValid()) {
            return QGuiApplication::palette().color(QPalette::WindowText);
        }
        return {};
    case Qt::CheckStateRole:
        if (column != nullptr && column->type == ColumnType::Boolean) {
            // Boolean columns show a check box only; their display text is empty (see below).
            return value.toBool() ? Qt::Checked : Qt::Unchecked;
        }
        return {};
    default:
        break;
    }
    if (column == nullptr || value.isNull()) {
        // A null value gives an empty cell. A column missing from KIMLIK shows its raw value.
        return value.isNull() ? QVariant() : value;
    }
    switch (column->type) {
    case ColumnType::DateTime: {
        const QDateTime dateTime = DateTimeOfValue(value);
        if (!column->displayFormat.isEmpty()) {
            return dateTime.toString(column->displayFormat);
        }
        return DateTextOfValue(value);
    }
    case ColumnType::Boolean:
        return {};
    default:
        return value.toString();
    }
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // UserRole returns the column name, which is the key the filters are stored under.
    if (orientation == Qt::Horizontal && role == Qt::UserRole && section >= 0 && section < columnCount()) {
        return listColumn(section).name;
    }
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount()) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    const KimlikColumn* column = FindKimlikColumn(listColumn(section).name);
    return column != nullptr ? column->caption() : listColumn(section).name;
}
