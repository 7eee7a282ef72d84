#pragma once

#include "records/database_backup.h"
#include "records/record_list_model.h"
#include "records/record_store.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <functional>

class ImageSlots;
class Prompter;
class ReadingForm;
class RecordListView;
class Settings;

// The record commands of the main window: saving, showing and clearing the reading form, the soft
// delete, the list toggles and the list's status line. The main window owns one and calls it.
class RecordCommands : public QObject {
    Q_OBJECT
public:
    RecordCommands(const Settings& settings, Prompter& prompter, ReadingForm& form, ImageSlots& images,
                   QString programFolder, QObject* parent = nullptr);

    RecordStore& store() { return store_; }
    RecordListModel& model() { return model_; }

    // The record list widget, wired to these commands; the caller places it and owns it.
    RecordListView* createListView(QWidget* parent);
    RecordListView* listView() const { return view_; }

    // Start-up steps of the data module.
    void RunOneOffColumnChange();                                   // step 4
    void RunBackupCheck(const QDate& today = QDate::currentDate()); // step 20; errors are shown, never thrown
    void OpenRecords();                                             // step 21

    // The list shows the records of the given day (first showing of the main window).
    void FilterToDay(const QDate& day = QDate::currentDate());

    void ShowRecord();
    void ClearReadingForm();
    // "Kaydet" (SBKaydet, Ctrl+F2); throws EException when the row cannot be written.
    void Kaydet();
    void KayitSilveyaGeriAl();
    void ReopenRecords();

    // The three "Filtre" toggles.
    void setSadeceAktarilacaklar(bool down);
    void setAktarRenkli(bool down);
    void setSilinenler(bool down);

    // Where the status line gets the scanner's name and the working resolution.
    void setScannerInfo(std::function<QString()> scannerName, std::function<double()> resolution);
    QString listStatusText() const;
    void ShowListStatus();

    // The list's filter changed: the status line shows the new counts.
    void DBGxDataControllerFilterChanged() { ShowListStatus(); }
    // A key released in the list shows the record under the cursor, when the site wants it.
    void DBGxKeyUp();

Q_SIGNALS:
    // Both side views have new images and should fit them to their windows.
    void sideViewsLoaded();

private:
    void guarded(const std::function<void()>& step);

    const Settings& settings_;
    Prompter& prompter_;
    ReadingForm& form_;
    ImageSlots& images_;
    RecordStore store_;
    RecordListModel model_;
    DatabaseBackup backup_;
    QPointer<RecordListView> view_;
    bool showOnKeyRelease_;
    std::function<QString()> scannerName_;
    std::function<double()> resolution_;
};
