/*
 * A read-only table model over the guest list of the transfer window. setGuests replaces the whole
 * vector under a model reset. value() maps a row and column to one guest field, which data()
 * formats for display and search reads as text. guest() and rowOfGuest() translate between rows
 * and guests, so a caller can find a guest's row again after a reload. Edits and removals never
 * change the rows: they go to the refuse_ callback with a message and report failure.
 */
#include "transfer/reservation_list_model.h"

#include <QColor>
#include <QLocale>

ReservationListModel::ReservationListModel(std::function<void(const QString&)> refuse, QObject* parent)
    : QAbstractTableModel(parent), refuse_(std::move(refuse)) {}

void ReservationListModel::setGuests(std::vector<ReservationGuest> guests) {
    beginResetModel();
    guests_ = std::move(guests);
    endResetModel();
}

// Any row outside the list, -1 included, gives none(), whose numbers are null.
ReservationGuest ReservationListModel::guest(int row) const {
    return row >= 0 && row < int(guests_.size()) ? guests_[size_t(row)] : ReservationGuest::none();
}

// A null id matches no row. Of equal ids, the first row wins, and -1 means no match.
int ReservationListModel::rowOfGuest(const QVariant& guestId) const {
    for (size_t i = 0; i < guests_.size(); ++i) {
        if (!guestId.isNull() && guests_[i].guestId == guestId) {
            return int(i);
        }
    }
    return -1;
}

namespace {
// Folded for a search that people type without minding case or the dot of an i: "yil" finds YILDIZ,
// "yıl" finds YILMAZ, "İs" finds ISIK.
QString searchKey(QString text) {
    for (QChar& c : text) {
        if (c == u'İ' || c == u'I' || c == u'ı') {
            c = u'i';
        }
    }
    return text.toCaseFolded();
}
} // namespace

// Scans in list order and returns the first row whose column starts with the text. Empty text
// matches row 0 whenever the list has rows. The result is -1 when nothing matches.
int ReservationListModel::locate(Column column, const QString& text) const {
    const QString wanted = searchKey(text);
    for (size_t i = 0; i < guests_.size(); ++i) {
        if (searchKey(value(guests_[i], column).toString()).startsWith(wanted)) {
            return int(i);
        }
    }
    return -1;
}

// A flat table: any child index has no rows or columns.
int ReservationListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(guests_.size());
}

int ReservationListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// The guest's REZKISIID is not shown as a column. A column outside the enum gives an invalid
// value.
QVariant ReservationListModel::value(const ReservationGuest& guest, int column) const {
    switch (column) {
    case ODANO:
        return guest.room;
    case SIRA:
        return guest.order;
    case AD:
        return guest.firstName;
    case SOYAD:
        return guest.surname;
    case CITARIHI:
        return guest.arrival;
    case DURUM:
        return guest.status;
    case COUTTARIHI:
        return guest.departure;
    case KNO:
        return guest.reservation;
    case MID:
        return guest.profile;
    default:
        return {};
    }
}

QColor ReservationListModel::evenRowColour() {
    return QColor(255, 196, 196);
}

QVariant ReservationListModel::data(const QModelIndex& index, int role) const {
    // A stale index past the end of the list gives nothing rather than reading outside the vector.
    if (!index.isValid() || index.row() >= int(guests_.size())) {
        return {};
    }
    if (role == Qt::BackgroundRole) {
        // Record numbers count from 1: the second, fourth, ... row is light red.
        return index.row() % 2 == 1 ? QVariant(evenRowColour()) : QVariant();
    }
    // The sequence, reservation and profile numbers are right-aligned; all other columns are
    // left-aligned.
    if (role == Qt::TextAlignmentRole) {
        const bool number = index.column() == SIRA || index.column() == KNO || index.column() == MID;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole) {
        return {};
    }
    const QVariant v = value(guests_[size_t(index.row())], index.column());
    // Only the display text is formatted; EditRole keeps the QDateTime. A time of exactly midnight
    // shows the date alone, while 14:00 adds "14:00".
    if (role == Qt::DisplayRole && v.typeId() == QMetaType::QDateTime) {
        const QDateTime when = v.toDateTime();
        const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
        return when.time() == QTime(0, 0) ? turkish.toString(when.date(), QStringLiteral("dd.MM.yyyy"))
                                          : turkish.toString(when, QStringLiteral("dd.MM.yyyy HH:mm"));
    }
    return v;
}

// The vertical header and the other roles fall back to the base class. A section without a caption
// shows nothing.
QVariant ReservationListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    static const QStringList captions = {
        QStringLiteral("Oda No"),  QStringLiteral("Sıra"),  QStringLiteral("Adı"),
        QStringLiteral("Soyadı"),  QStringLiteral("Geliş"), QStringLiteral("Durumu"),
        QStringLiteral("Ayrılış"), QStringLiteral("KNO"),   QStringLiteral("MID")};
    return section >= 0 && section < captions.size() ? QVariant(captions[section]) : QVariant();
}

// ItemIsEditable is never set, so views do not open an editor.
Qt::ItemFlags ReservationListModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

// Every call refuses and leaves the guest unchanged.
bool ReservationListModel::setData(const QModelIndex&, const QVariant&, int) {
    refuse_(QStringLiteral("Değiştirilemez"));
    return false;
}

// Any removal is refused and every row stays.
bool ReservationListModel::removeRows(int, int, const QModelIndex&) {
    refuse_(QStringLiteral("Silinemez"));
    return false;
}
