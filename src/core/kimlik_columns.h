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

// Names of the KIMLIK columns that readers, checks and transfers refer to by role.
namespace columns {

inline const QString kDocumentType = QStringLiteral("BELGETIPI");
inline const QString kDocumentNumber = QStringLiteral("PASS_NO");
inline const QString kExpiryDate = QStringLiteral("PASS_EXPIRE");
inline const QString kIdNumber = QStringLiteral("TCNO");
inline const QString kSurname = QStringLiteral("SOYADI");
inline const QString kGivenNames = QStringLiteral("ADI");
inline const QString kBirthDate = QStringLiteral("DOGUMTARIHI");
inline const QString kSex = QStringLiteral("PASS_CINSIYET");
inline const QString kNationality = QStringLiteral("PASS_UYRUK");
inline const QString kSerialNumber = QStringLiteral("SERINO");
inline const QString kBirthPlace = QStringLiteral("DOGUMYERI");
inline const QString kFatherName = QStringLiteral("BABAADI");
inline const QString kMotherName = QStringLiteral("ANAADI");
inline const QString kSeries = QStringLiteral("SERI");
inline const QString kFrontImage = QStringLiteral("ONYUZ");
inline const QString kBackImage = QStringLiteral("ARKAYUZ");
inline const QString kRegistryProvince = QStringLiteral("NKO_IL");
inline const QString kRegistryDistrict = QStringLiteral("NKO_ILCE");
inline const QString kRegistryQuarter = QStringLiteral("NKO_MAHALLEKOY");
inline const QString kRegistryVolume = QStringLiteral("NKO_CILTNO");
inline const QString kRegistryFamily = QStringLiteral("NKO_AILESIRANO");
inline const QString kRegistryPerson = QStringLiteral("NKO_SIRANO");
inline const QString kMaritalStatus = QStringLiteral("MEDENIHALI");
inline const QString kBloodGroup = QStringLiteral("KANGRUBU");
inline const QString kArrivalDate = QStringLiteral("CITARIHI");
inline const QString kDepartureDate = QStringLiteral("COUTTARIHI");
inline const QString kRoom = QStringLiteral("ODANO");
inline const QString kPhone = QStringLiteral("TEL");
inline const QString kEmail = QStringLiteral("EMAIL");
inline const QString kAddress = QStringLiteral("ADRES");
inline const QString kPersonalNumber = QStringLiteral("PASS_IDNO");
inline const QString kIssueDate = QStringLiteral("C_VERILISTARIHI");
inline const QString kDeleted = QStringLiteral("SILINDI");
inline const QString kTransferCount = QStringLiteral("AKTARILDI");

} // namespace columns

// The column a labelled edit of the main window shows; empty for an edit that shows none (the
// reference text, the zone lines, the sink).
QString ColumnOfEditName(QStringView edit);
// The labelled edit that shows a column; empty for a column no edit shows.
QString EditOfColumn(QStringView column);
