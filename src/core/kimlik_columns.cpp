/*
 * Describes the table KIMLIK and provides two lookups around it: a fixed map from main-window edit
 * names to columns, and the record list's columns with their design widths. Each table is a
 * function-local static or a constant array, built once and searched linearly, so references and
 * pointers into them stay valid. ColumnOfEditName matches edit names exactly. EditOfColumn and
 * FindKimlikColumn ignore case.
 */
#include "core/kimlik_columns.h"

#include "core/edit_names.h"

#include <utility>

namespace {

// Defaults give size 0, an empty label and an empty format, so caption() falls back to the name.
// Name and label are read as UTF-8 because labels carry Turkish letters.
KimlikColumn column(const char* name, ColumnType type, int size = 0, const char* label = "",
                    const char* format = "") {
    return {QString::fromUtf8(name), type, size, QString::fromUtf8(label), QString::fromUtf8(format)};
}

struct EditColumn {
    QLatin1StringView edit;
    QString column;
};

// Which edit shows which column: every labelled edit named "EDIT_" + column, and the two whose
// names differ from their column's (the telephone, the room).
const std::vector<EditColumn>& EditColumns() {
    // The reference, the zone lines and kDiscarded are absent, so they map to no column. kRecordId
    // maps to KIMLIKID, which GuestRecord keeps as its id rather than as a text. Each column
    // appears once, so either lookup direction finds at most one match.
    static const std::vector<EditColumn> table = {
        {edits::kDocumentType, columns::kDocumentType},
        {edits::kRecordId, kKimlikId},
        {edits::kDocumentNumber, columns::kDocumentNumber},
        {edits::kExpiryDate, columns::kExpiryDate},
        {edits::kIdNumber, columns::kIdNumber},
        {edits::kSurname, columns::kSurname},
        {edits::kGivenNames, columns::kGivenNames},
        {edits::kBirthDate, columns::kBirthDate},
        {edits::kSex, columns::kSex},
        {edits::kNationality, columns::kNationality},
        {edits::kSerialNumber, columns::kSerialNumber},
        {edits::kBirthPlace, columns::kBirthPlace},
        {edits::kFatherName, columns::kFatherName},
        {edits::kMotherName, columns::kMotherName},
        {edits::kSeries, columns::kSeries},
        {edits::kFrontImage, columns::kFrontImage},
        {edits::kRegistryProvince, columns::kRegistryProvince},
        {edits::kRegistryDistrict, columns::kRegistryDistrict},
        {edits::kRegistryQuarter, columns::kRegistryQuarter},
        {edits::kRegistryVolume, columns::kRegistryVolume},
        {edits::kRegistryFamily, columns::kRegistryFamily},
        {edits::kRegistryPerson, columns::kRegistryPerson},
        {edits::kMaritalStatus, columns::kMaritalStatus},
        {edits::kBloodGroup, columns::kBloodGroup},
        {edits::kArrivalDate, columns::kArrivalDate},
        {edits::kDepartureDate, columns::kDepartureDate},
        {edits::kRoom, columns::kRoom},
        {edits::kPhone, columns::kPhone},
        {edits::kEmail, columns::kEmail},
        {edits::kAddress, columns::kAddress},
        {edits::kPersonalNumber, columns::kPersonalNumber},
        {edits::kIssueDate, columns::kIssueDate},
        {edits::kBackImage, columns::kBackImage},
    };
    return table;
}

} // namespace

// Exact, case-sensitive comparison. An unknown name returns empty, and RecordOfForm and
// ShowRecordInForm skip such edits.
QString ColumnOfEditName(QStringView edit) {
    for (const EditColumn& entry : EditColumns()) {
        if (entry.edit == edit) {
            return entry.column;
        }
    }
    return {};
}

// Case-insensitive, so 'tcno' finds the edit of TCNO. A column no edit shows, such as DINI,
// returns empty.
QString EditOfColumn(QStringView column) {
    for (const EditColumn& entry : EditColumns()) {
        if (column.compare(entry.column, Qt::CaseInsensitive) == 0) {
            return QString(entry.edit);
        }
    }
    return {};
}

const std::vector<KimlikColumn>& KimlikColumns() {
    using enum ColumnType;
    // Entries follow the table's column order. Text columns give their character width; all other
    // types give 0. Only TARIH and SAAT carry a display format; the other DateTime columns use the
    // default date text.
    static const std::vector<KimlikColumn> table = {
        column("KIMLIKID", AutoIncrement, 0, "ID"),
        column("BELGETIPI", Text, 30, "Belge Tipi"),
        column("SERI", Text, 15, "Seri"),
        column("SERINO", Text, 15, "Seri No"),
        column("TCNO", Text, 25, "TC No"),
        column("SOYADI", Text, 100, "Soyadı"),
        column("ADI", Text, 100, "Adı"),
        column("BABAADI", Text, 100, "Baba Adı"),
        column("ANAADI", Text, 100, "Ana Adı"),
        column("DOGUMYERI", Text, 50, "Doğum Yeri"),
        column("DOGUMTARIHI", DateTime, 0, "D. Tarihi"),
        column("MEDENIHALI", Text, 1, "Mhali"),
        column("DINI", Text, 15, "Dini"),
        column("KANGRUBU", Text, 10, "Kan Gurubu"),
        column("NKO_IL", Text, 15),
        column("NKO_ILCE", Text, 20),
        column("NKO_MAHALLEKOY", Text, 20),
        column("NKO_CILTNO", Text, 8),
        column("NKO_AILESIRANO", Text, 8),
        column("NKO_SIRANO", Text, 8),
        column("C_VERILDIGIYER", Text, 15),
        column("C_VERILISNEDENI", Text, 15),
        column("C_KAYITNO", Text, 10),
        column("C_VERILISTARIHI", DateTime),
        column("SB_VERILDIGIILILCE", Text, 15),
        column("SB_BELGENO", Text, 15),
        column("SB_SINIF", Text, 5),
        column("SB_DUZENLEYEN", Text, 15),
        column("SB_VERILDIGITARIH", DateTime),
        column("KAYITZAMANI", DateTime),
        column("KAYITEDEN", Text, 30),
        column("KAYITNOTU", Text, 255),
        column("CEP", Text, 20),
        column("ONYUZ", Text, 255),
        column("ARKAYUZ", Text, 255),
        column("PASS_NO", Text, 50, "Pass No"),
        column("PASS_EXPIRE", DateTime),
        column("PASS_UYRUK", Text, 15, "Uyruk"),
        column("PASS_CINSIYET", Text, 15, "Cins"),
        column("TEL", Text, 50),
        column("EMAIL", Text, 50),
        column("ADRES", Text, 500),
        column("ODANO", Text, 50),
        column("CITARIHI", DateTime),
        column("COUTTARIHI", DateTime),
        column("YAKINLARI", Text, 200),
        column("TARIH", DateTime, 0, "Tarih", "dd.MM.yyyy"),
        column("SAAT", DateTime, 0, "Saat", "HH:mm"),
        column("SILINDI", Boolean),
        column("PASS_NATIONALID", Text, 50),
        column("PASS_IDNO", Text, 50),
        column("AKTARILDI", Integer),
    };
    return table;
}

// Case-insensitive scan that returns nullptr for a name not in the table. GuestRecord::setText
// uses this to drop unknown columns.
const KimlikColumn* FindKimlikColumn(const QString& name) {
    for (const KimlikColumn& c : KimlikColumns()) {
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) {
            return &c;
        }
    }
    return nullptr;
}

namespace {

// The record list's columns as laid out: name, design width, hidden.
struct ListEntry {
    const char* name;
    int width;
    bool hidden;
};

// Follows the list's order, which differs from KIMLIK's. Ten entries are visible and the rest are
// hidden. Every KIMLIK column except PASS_NATIONALID appears here.
const ListEntry kListEntries[] = {
    {"KIMLIKID", 42, false},
    {"TARIH", 80, false},
    {"SERI", 33, true},
    {"ADI", 85, false},
    {"SOYADI", 88, false},
    {"DOGUMTARIHI", 85, false},
    {"BELGETIPI", 110, false},
    {"TCNO", 100, false},
    {"SERINO", 51, true},
    {"PASS_NO", 126, false},
    {"PASS_UYRUK", 58, false},
    {"BABAADI", 82, true},
    {"ANAADI", 82, true},
    {"DOGUMYERI", 88, false},
    {"MEDENIHALI", 94, true},
    {"DINI", 43, true},
    {"KANGRUBU", 81, true},
    {"NKO_IL", 41, true},
    {"NKO_ILCE", 54, true},
    {"NKO_MAHALLEKOY", 97, true},
    {"NKO_CILTNO", 69, true},
    {"NKO_AILESIRANO", 93, true},
    {"NKO_SIRANO", 71, true},
    {"C_VERILDIGIYER", 87, true},
    {"C_VERILISNEDENI", 93, true},
    {"C_KAYITNO", 62, true},
    {"C_VERILISTARIHI", 91, true},
    {"SB_VERILDIGIILILCE", 104, true},
    {"SB_BELGENO", 68, true},
    {"SB_SINIF", 50, true},
    {"SB_DUZENLEYEN", 86, true},
    {"SB_VERILDIGITARIH", 104, true},
    {"KAYITZAMANI", 58, true},
    {"KAYITEDEN", 60, true},
    {"KAYITNOTU", 62, true},
    {"CEP", 24, true},
    {"ONYUZ", 39, true},
    {"ARKAYUZ", 51, true},
    {"PASS_EXPIRE", 71, true},
    {"PASS_CINSIYET", 43, true},
    {"TEL", 22, true},
    {"EMAIL", 35, true},
    {"ADRES", 38, true},
    {"ODANO", 42, true},
    {"CITARIHI", 51, true},
    {"COUTTARIHI", 68, true},
    {"YAKINLARI", 58, true},
    {"SAAT", 27, true},
    {"AKTARILDI", 58, true},
    {"SILINDI", 42, true},
    {"PASS_IDNO", 62, true},
};

} // namespace

const std::vector<ListColumn>& RecordListColumns() {
    // An immediately invoked lambda fills the static once, on the first call. fromLatin1 is enough
    // because every name here is plain ASCII.
    static const std::vector<ListColumn> columns = [] {
        std::vector<ListColumn> out;
        for (const ListEntry& e : kListEntries) {
            out.push_back({QString::fromLatin1(e.name), e.width, e.hidden});
        }
        return out;
    }();
    return columns;
}
