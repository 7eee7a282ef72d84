#pragma once

#include <QWidget>

class FilterHeader;
class QLabel;
class QMenu;
class QTableView;
class RecordListModel;
class RecordStore;

// The record list of the main window: a read-only table of KIMLIK rows with a filter row, a column
// chooser on the header, a count under the list and the context menu. It keeps the store's current
// row and the focused row the same.
class Prompter;
class RecordCommands;

class RecordListView : public QWidget {
    Q_OBJECT
public:
    RecordListView(RecordStore& store, RecordListModel& model, QWidget* parent = nullptr);
    // The list of the desk's records, wired to its record commands; "Kaydı Sil / Geri Al" asks through
    // prompter. The caller places it and owns it.
    static RecordListView* createFor(RecordCommands& commands, Prompter& prompter, QWidget* parent);

    QTableView* table() const { return table_; }
    FilterHeader* filterHeader() const { return header_; }
    QMenu* popupMenu() const { return popup_; }

    // Sets one column's filter row text (the filter follows at once).
    void setColumnFilterText(const QString& column, const QString& text);
    void setColumnVisible(const QString& column, bool visible);
    bool isColumnVisible(const QString& column) const;
    void focusList();

Q_SIGNALS:
    // Double click and "Kaydı Göster".
    void showRecordRequested();
    // "Kaydı Sil / Geri Al".
    void deleteRestoreRequested();
    // "Listeyi Yenile".
    void refreshRequested();
    // Any key released in the list.
    void keyReleased();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The table's look and behaviour, the columns hidden as the list says.
    void setUpTable();
    // "Kaydı Göster", "Kaydı Sil / Geri Al", "Listeyi Yenile" on the table's context menu.
    void buildPopup();
    // The header's filters and menus, the selection into the store's current row and back.
    void followFiltersAndStore();
    void fitColumns();
    void selectCurrent(bool fallBackToLast);
    void showColumnChooser(const QPoint& globalPos);
    void showValueMenu(int section, const QPoint& globalPos);
    void updateFooter();

    RecordStore& store_;
    RecordListModel& model_;
    QTableView* table_;
    FilterHeader* header_;
    QLabel* footer_;
    QMenu* popup_;
    bool syncing_ = false;
};
