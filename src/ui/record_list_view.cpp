/*
 * Shows the record model in a read-only table with a filter row in the header and a record count
 * below it, and keeps the table's current row and the store's current id in step in both
 * directions. Selection changes write the row's id into the store. Store reopens, store current
 * changes and model resets move the selection back through selectCurrent, which raises syncing_ so
 * that its own selection change is not written back to the store. Column widths are spread out
 * again from the model's design widths whenever the viewport is resized or a column is shown or
 * hidden. createFor connects the view's signals to the record commands.
 */
#include "ui/record_list_view.h"

#include "core/kimlik_columns.h"
#include "records/record_commands.h"
#include "records/record_list_model.h"
#include "records/record_store.h"
#include "session/service_outcomes.h"
#include "ui/filter_header.h"

#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

RecordListView::RecordListView(RecordStore& store, RecordListModel& model, QWidget* parent)
    : QWidget(parent), store_(store), model_(model), table_(new QTableView(this)),
      header_(new FilterHeader(table_)), footer_(new QLabel(this)), popup_(new QMenu(this)) {
    setObjectName(QStringLiteral("cxGrid1"));
    table_->setObjectName(QStringLiteral("DBGx"));
    footer_->setObjectName(QStringLiteral("DBGxFooter"));
    popup_->setObjectName(QStringLiteral("PopupGrid"));

    // The table must have its model before followFiltersAndStore runs, because the selection model
    // it connects to is the one that setModel installs.
    setUpTable();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(table_);
    layout->addWidget(footer_);

    buildPopup();
    followFiltersAndStore();
    updateFooter();
}

void RecordListView::setUpTable() {
    table_->setHorizontalHeader(header_);
    table_->setModel(&model_);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table_->verticalHeader()->hide();
    // Rows have a fixed height of the font's line height plus 6 pixels.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->setWordWrap(false);
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Key releases on the table and resizes of its viewport both come to eventFilter.
    table_->installEventFilter(this);
    table_->viewport()->installEventFilter(this);
    header_->setContextMenuPolicy(Qt::CustomContextMenu);
    header_->rebuildEditors();

    const int columns = model_.columnCount();
    for (int i = 0; i < columns; ++i) {
        // Each column starts hidden or shown according to the model's list column.
        table_->setColumnHidden(i, model_.listColumn(i).hidden);
    }
}

void RecordListView::buildPopup() {
    QAction* show = popup_->addAction(QStringLiteral("Kaydı Göster"));
    show->setObjectName(QStringLiteral("KaydGster1"));
    popup_->addSeparator();
    QAction* remove = popup_->addAction(QStringLiteral("Kaydı Sil / Geri Al"));
    remove->setObjectName(QStringLiteral("KaydSil1"));
    popup_->addSeparator();
    QAction* refresh = popup_->addAction(QStringLiteral("Listeyi Yenile"));
    refresh->setObjectName(QStringLiteral("Refresh1"));
    connect(show, &QAction::triggered, this, &RecordListView::showRecordRequested);
    connect(remove, &QAction::triggered, this, &RecordListView::deleteRestoreRequested);
    connect(refresh, &QAction::triggered, this, &RecordListView::refreshRequested);
    connect(table_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { popup_->popup(table_->viewport()->mapToGlobal(pos)); });
    // A double click raises the same signal as "Kaydı Göster".
    connect(table_, &QAbstractItemView::doubleClicked, this, &RecordListView::showRecordRequested);
}

void RecordListView::followFiltersAndStore() {
    connect(header_, &FilterHeader::filterEdited, this, [this](int section, const QString& text) {
        // The header reports a section index, and the model's filter is keyed by that column's
        // name.
        model_.setColumnFilter(model_.listColumn(section).name, text);
    });
    connect(header_, &FilterHeader::filterButtonClicked, this, &RecordListView::showValueMenu);
    connect(header_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { showColumnChooser(header_->mapToGlobal(pos)); });

    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // While selectCurrent is moving the selection itself, the store is not written
                // back, so the store and the selection do not chase each other.
                if (!syncing_ && current.isValid()) {
                    store_.setCurrentId(model_.idAt(current.row()));
                }
            });
    // A reset drops the selection, so the store's current record is selected again without falling
    // back, and the count follows the new filter.
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
        selectCurrent(false);
        updateFooter();
    });
    // Only a reopen falls back to the last row when the current id is not in the list.
    connect(&store_, &RecordStore::reopened, this, [this] { selectCurrent(true); });
    connect(&store_, &RecordStore::currentChanged, this, [this] { selectCurrent(false); });
}

RecordListView* RecordListView::createFor(RecordCommands& commands, Prompter& prompter, QWidget* parent) {
    auto* view = new RecordListView(commands.store(), commands.model(), parent);
    connect(view, &RecordListView::showRecordRequested, &commands, &RecordCommands::showRecord);
    connect(view, &RecordListView::refreshRequested, &commands, &RecordCommands::reopenRecords);
    // The lambda holds prompter by reference, so prompter must stay alive as long as the view and
    // commands are connected.
    connect(view, &RecordListView::deleteRestoreRequested, &commands,
            [&commands, &prompter] { DeleteOrRestoreCurrent(commands, prompter); });
    connect(view, &RecordListView::keyReleased, &commands, &RecordCommands::showRecordOnKeyRelease);
    connect(&commands, &RecordCommands::columnFilterSet, view, &RecordListView::setColumnFilterText);
    connect(&commands, &RecordCommands::formCleared, view, &RecordListView::focusList);
    return view;
}

void RecordListView::setColumnFilterText(const QString& column, const QString& text) {
    // The column name is turned into its header section through the model.
    header_->setFilterText(model_.columnOf(column), text);
}

void RecordListView::setColumnVisible(const QString& column, bool visible) {
    const int section = model_.columnOf(column);
    // Names that the model does not know are ignored.
    if (section >= 0) {
        table_->setColumnHidden(section, !visible);
        fitColumns();
    }
}

bool RecordListView::isColumnVisible(const QString& column) const {
    const int section = model_.columnOf(column);
    // An unknown column counts as not visible.
    return section >= 0 && !table_->isColumnHidden(section);
}

void RecordListView::focusList() {
    table_->setFocus(Qt::OtherFocusReason);
}

void RecordListView::selectCurrent(bool fallBackToLast) {
    // The row is -1 when the current id is filtered out or when there is no current id.
    int row = model_.rowOfId(store_.currentId());
    if (row < 0 && fallBackToLast && model_.rowCount() > 0) {
        // After a reopen the list starts at its last row, as far as the filter row lets it.
        row = model_.rowCount() - 1;
        // The store is moved to the fallback row, so the store and the list name the same record.
        store_.setCurrentId(model_.idAt(row));
    }
    syncing_ = true;
    if (row >= 0) {
        int column = 0;
        // The index goes on the first visible column, for example column 2 when columns 0 and 1
        // are hidden. If every column is hidden, it stops at the last column.
        while (column + 1 < model_.columnCount() && table_->isColumnHidden(column)) {
            ++column;
        }
        const QModelIndex index = model_.index(row, column);
        table_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
        table_->scrollTo(index);
    } else {
        // When there is no matching row, the selection is cleared so that no stale row looks
        // current.
        table_->selectionModel()->clearSelection();
    }
    syncing_ = false;
}

void RecordListView::updateFooter() {
    // The count is the filtered count, so it drops as filters narrow the list.
    footer_->setText(QStringLiteral("Kayıt sayısı: ") + QString::number(model_.filteredCount()));
}

bool RecordListView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::KeyRelease) {
        Q_EMIT keyReleased();
    } else if (watched == table_->viewport() && event->type() == QEvent::Resize) {
        fitColumns();
    }
    // Events are always passed on and never consumed here.
    return QWidget::eventFilter(watched, event);
}

void RecordListView::fitColumns() {
    // The design widths are shares of the list's width, as the visible columns fill it.
    int designTotal = 0;
    const int columns = model_.columnCount();
    for (int i = 0; i < columns; ++i) {
        if (!table_->isColumnHidden(i)) {
            designTotal += model_.listColumn(i).width;
        }
    }
    const int available = table_->viewport()->width();
    // Nothing visible, or a viewport with no width yet, leaves the widths as they are.
    if (designTotal <= 0 || available <= 0) {
        return;
    }
    // A date filter ("16.12.2026" and its clear button) is never cut to its last digits.
    const int dateWidth = table_->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")) + 34;
    int used = 0;
    int last = -1;
    for (int i = 0; i < columns; ++i) {
        if (table_->isColumnHidden(i)) {
            continue;
        }
        // Each share is design width times available width over the design total. For example,
        // design widths 100, 50 and 50 in 500 pixels give 250, 125 and 125.
        int width = model_.listColumn(i).width * available / designTotal;
        const KimlikColumn* column = FindKimlikColumn(model_.listColumn(i).name);
        // Only columns listed as KIMLIK date-time columns get the date minimum.
        if (column != nullptr && column->type == ColumnType::DateTime) {
            width = std::max(width, dateWidth);
        }
        table_->setColumnWidth(i, width);
        used += width;
        last = i;
    }
    if (last >= 0) {
        // The last visible column absorbs the rounding: three equal columns in 100 pixels get 33
        // each, and the last grows to 34. If a date minimum pushed the total past the viewport,
        // the last column shrinks by that excess.
        table_->setColumnWidth(last, table_->columnWidth(last) + available - used);
    }
}

// Offers one checkable entry per column, hidden ones included, each carrying its section in the
// action's data.
void RecordListView::showColumnChooser(const QPoint& globalPos) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ColumnChooser"));
    const int columns = model_.columnCount();
    for (int i = 0; i < columns; ++i) {
        QAction* action = menu.addAction(model_.headerData(i, Qt::Horizontal).toString());
        action->setCheckable(true);
        action->setChecked(!table_->isColumnHidden(i));
        action->setData(i);
    }
    // A dismissed menu returns null, and nothing changes.
    if (QAction* chosen = menu.exec(globalPos)) {
        // A checkable action has already flipped its state when it is triggered, so isChecked is
        // the new visibility. Only one column changes each time the menu is opened.
        table_->setColumnHidden(chosen->data().toInt(), !chosen->isChecked());
        fitColumns();
    }
}

void RecordListView::showValueMenu(int section, const QPoint& globalPos) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ColumnFilterValues"));
    QAction* all = menu.addAction(QStringLiteral("(Tümü)"));
    menu.addSeparator();
    // The values come from the model's distinctValues for this column's name, called with 30.
    for (const QString& value : model_.distinctValues(model_.listColumn(section).name, 30)) {
        menu.addAction(value);
    }
    if (QAction* chosen = menu.exec(globalPos)) {
        // "(Tümü)" clears the section's filter text, and any other entry puts its own text in the
        // filter row.
        header_->setFilterText(section, chosen == all ? QString() : chosen->text());
    }
}
