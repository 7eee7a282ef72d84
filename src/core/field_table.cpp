/*
 * Defines two fixed tables of the main window's labelled edits. The first gives each edit's
 * caption, page, visibility and read-only flag in layout order. The second lists the same names in
 * creation order. Both are function-local statics, built on the first call and returned by
 * reference. FindLabelledEdit searches only the layout table.
 */
#include "core/field_table.h"

#include "core/edit_names.h"

namespace {

// Builds one row. visible and readOnly have defaults, so most rows give only the name, caption and
// page. The caption is read as UTF-8 because several captions carry Turkish letters such as 'ı'
// and 'ğ'.
FieldInfo edit(QLatin1StringView name, const char* caption, FieldPage page, bool visible = true,
               bool readOnly = false) {
    return {QString(name), QString::fromUtf8(caption), page, visible, readOnly};
}

} // namespace

const std::vector<FieldInfo>& LabelledEdits() {
    using enum FieldPage;
    // A local static is initialised once, so the reference and any pointer into it stay valid
    // until exit. Rows with visible false are laid out but hidden. Rows with an empty caption get
    // no caption label. Leading or trailing spaces in a caption are part of the shown text.
    static const std::vector<FieldInfo> table = {
        edit(edits::kDocumentType, "Türü", Front),
        // The clerk reads a name beside every edit that shows: "." said nothing.
        edit(edits::kRecordId, "Kayıt No", Front, true, true),
        edit(edits::kDocumentNumber, "Pass No/Tarih ", Front),
        edit(edits::kExpiryDate, "Son Geçerlilik", Front),
        edit(edits::kIdNumber, "TC Kimlik No", Front),
        edit(edits::kSurname, "Soyadı", Front),
        edit(edits::kGivenNames, "Adı", Front),
        edit(edits::kBirthDate, "Doğum Tarihi", Front),
        edit(edits::kSex, "Cinsiyet", Front),
        edit(edits::kNationality, "Uyruk", Front),
        edit(edits::kSerialNumber, " Nüfus Seri No", Front),
        edit(edits::kBirthPlace, "Doğum Yeri", Front),
        edit(edits::kFatherName, "Baba Adı", Front),
        edit(edits::kMotherName, "Ana Adı", Front),
        edit(edits::kReference, "Ref Alanı", Front, false),
        edit(edits::kSeries, "Nüfus Seri", Front, false),
        edit(edits::kZoneLine1, ".", Front, false),
        edit(edits::kZoneLine2, ".", Front, false),
        edit(edits::kZoneLine3, ".", Front, false),
        edit(edits::kFrontImage, "", Front, true, true),
        edit(edits::kRegistryProvince, "İl", Back),
        edit(edits::kRegistryDistrict, "İlçe", Back),
        edit(edits::kRegistryQuarter, "Mah", Back),
        edit(edits::kRegistryVolume, "Cilt No", Back),
        edit(edits::kRegistryFamily, "Aile Sıra No", Back),
        edit(edits::kRegistryPerson, "Sıra", Back),
        edit(edits::kMaritalStatus, "M. Hali", Back),
        edit(edits::kBloodGroup, "Kan", Back),
        edit(edits::kArrivalDate, "Geliş - Ayrılış", Back),
        edit(edits::kDepartureDate, "- ", Back),
        edit(edits::kRoom, "Oda No", Back),
        edit(edits::kPhone, "Tel", Back),
        edit(edits::kEmail, "EMail", Back),
        edit(edits::kAddress, "Adres", Back),
        edit(edits::kPersonalNumber, "Pasaport IDNo", Back),
        edit(edits::kIssueDate, "Ver Tarih", Back, false),
        edit(edits::kBackImage, "", Back, false, true),
        edit(edits::kDiscarded, "", Debug, false),
    };
    return table;
}

// Holds the same edit names as LabelledEdits, in a different order. An edit added to LabelledEdits
// but not here is left out of any walk in this order.
const QStringList& EditCreationOrder() {
    static const QStringList order = {
        edits::kIdNumber,
        edits::kNationality,
        edits::kSex,
        edits::kBirthDate,
        edits::kSurname,
        edits::kGivenNames,
        edits::kDocumentNumber,
        edits::kSeries,
        edits::kSerialNumber,
        edits::kFatherName,
        edits::kMotherName,
        edits::kBirthPlace,
        edits::kDocumentType,
        edits::kRecordId,
        edits::kExpiryDate,
        edits::kReference,
        edits::kZoneLine1,
        edits::kZoneLine2,
        edits::kZoneLine3,
        edits::kFrontImage,
        edits::kRegistryVolume,
        edits::kRegistryProvince,
        edits::kRegistryDistrict,
        edits::kRegistryQuarter,
        edits::kRegistryFamily,
        edits::kRegistryPerson,
        edits::kIssueDate,
        edits::kMaritalStatus,
        edits::kBloodGroup,
        edits::kRoom,
        edits::kPhone,
        edits::kEmail,
        edits::kArrivalDate,
        edits::kDepartureDate,
        edits::kAddress,
        edits::kPersonalNumber,
        edits::kBackImage,
        edits::kDiscarded,
    };
    return order;
}

// Linear, case-sensitive search that returns nullptr for an unknown name. The pointer refers into
// the static table, so it never dangles.
const FieldInfo* FindLabelledEdit(const QString& name) {
    for (const FieldInfo& info : LabelledEdits()) {
        if (info.name == name) {
            return &info;
        }
    }
    return nullptr;
}
