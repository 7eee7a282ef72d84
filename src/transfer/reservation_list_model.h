#pragma once

#include "transfer/front_office_database.h"

#include <QAbstractTableModel>
#include <functional>
#include <vector>

// The guest list of the "Profile Aktar" window. The list only shows the front office's rows: an edit
// is refused with "Değiştirilemez" and a removal with "Silinemez". Rows alternate between the window
// colour and light red.
class ReservationListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ODANO, SIRA, AD, SOYAD, CITARIHI, DURUM, COUTTARIHI, KNO, MID, ColumnCount };

    // refuse shows the operator why a change was not made.
    explicit ReservationListModel(std::function<void(const QString&)> refuse, QObject* parent = nullptr);

    void setGuests(std::vector<ReservationGuest> guests);
    const std::vector<ReservationGuest>& guests() const { return guests_; }
    // The guest of a row; the empty guest when there is no such row.
    ReservationGuest guest(int row) const;
    // The row with that REZKISIID, or -1.
    int rowOfGuest(const QVariant& guestId) const;
    // The first row whose room, first name or surname starts with text, without regard to case by
    // Turkish rules; -1 when none does.
    int locate(Column column, const QString& text) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

    static QColor evenRowColour();

private:
    QVariant value(const ReservationGuest& guest, int column) const;

    std::function<void(const QString&)> refuse_;
    std::vector<ReservationGuest> guests_;
};
