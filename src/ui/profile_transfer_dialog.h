#pragma once

#include "transfer/front_office_database.h"

#include <QDialog>
#include <QSqlRecord>
#include <functional>

class QVBoxLayout;
class Prompter;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTableView;
class ReservationListModel;

// "Profile Aktar" (object name TFAktar): the guests of a day's reservations from the front office,
// filtered and searched; the saved identity record goes into the chosen guest's profile (after the
// questions the front office raises), and the
// reservation can be checked in. The window sees every key before its controls, to know whether
// "Yazdır" was reached with Ctrl held (the card designer instead of printing).
class ProfileTransferDialog : public QDialog {
    Q_OBJECT
public:
    struct Actions {
        std::function<GuestRecord()> identity;        // the saved record to transfer; id -1 when none
        std::function<void()> countTransfer;          // adds one to the row's AKTARILDI
        std::function<void(bool designer)> printCard; // empty: "Yazdır" is disabled
    };

    ProfileTransferDialog(FrontOfficeDatabase& database, Prompter& prompter, ProfileOptions options,
                          Actions actions, QWidget* parent = nullptr);

    void listReservations();
    void transferProfile();
    void checkInReservation();
    // Enter in a filter edit: to the first row whose column starts with the edit's text.
    void quickSearch(int column, const QString& text);

    ReservationListModel& model() const { return *model_; }
    int currentRow() const;
    bool ctrlHeldAtLastKey() const { return ctrlOnly_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Room, names, arrival and status to list by, and "Listele".
    void buildFilters(QVBoxLayout& layout);
    // The reservations found.
    void buildGrid(QVBoxLayout& layout);
    // "Aktar", "Yazdır", "CheckIn Yap", "Kapat".
    void buildButtons(QVBoxLayout& layout);
    void selectRow(int row);

    FrontOfficeDatabase& database_;
    Prompter& prompter_;
    ProfileOptions options_;
    Actions actions_;
    ReservationListModel* model_;
    QLineEdit* room_;
    QLineEdit* firstName_;
    QLineEdit* surname_;
    QDateEdit* arrival_;
    QComboBox* status_;
    QTableView* grid_;
    bool ctrlOnly_ = false;
    ReservationFilter lastFilter_; // the listing as last built, read again after a transfer
};
