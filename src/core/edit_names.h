#pragma once

#include <QLatin1StringView>

// Object names of the labelled edits. They name the record columns after "EDIT_" and are what
// definition files, teach mode and the transfer targets refer to, so they never change.
namespace edits {

inline constexpr QLatin1StringView kDocumentType{
    "EDIT_BELGETIPI"}; // document type text ("NÜFUS CUZDANI", "PASAPORT", ...)
inline constexpr QLatin1StringView kRecordId{"EDIT_KIMLIKID"};         // the record's number, read-only
inline constexpr QLatin1StringView kDocumentNumber{"EDIT_PASS_NO"};    // passport or document number
inline constexpr QLatin1StringView kExpiryDate{"EDIT_PASS_EXPIRE"};    // the document's expiry date
inline constexpr QLatin1StringView kIdNumber{"EDIT_TCNO"};             // Turkish national identity number
inline constexpr QLatin1StringView kSurname{"EDIT_SOYADI"};            // surname
inline constexpr QLatin1StringView kGivenNames{"EDIT_ADI"};            // given names
inline constexpr QLatin1StringView kBirthDate{"EDIT_DOGUMTARIHI"};     // date of birth
inline constexpr QLatin1StringView kSex{"EDIT_PASS_CINSIYET"};         // sex
inline constexpr QLatin1StringView kNationality{"EDIT_PASS_UYRUK"};    // nationality
inline constexpr QLatin1StringView kSerialNumber{"EDIT_SERINO"};       // identity card serial number
inline constexpr QLatin1StringView kBirthPlace{"EDIT_DOGUMYERI"};      // place of birth
inline constexpr QLatin1StringView kFatherName{"EDIT_BABAADI"};        // father's name
inline constexpr QLatin1StringView kMotherName{"EDIT_ANAADI"};         // mother's name
inline constexpr QLatin1StringView kReference{"ERef"};                 // teach mode's reference text
inline constexpr QLatin1StringView kSeries{"EDIT_SERI"};               // identity card series letters
inline constexpr QLatin1StringView kZoneLine1{"EDIT_PASS_LINE1"};      // machine-readable zone, first line
inline constexpr QLatin1StringView kZoneLine2{"EDIT_PASS_LINE2"};      // machine-readable zone, second line
inline constexpr QLatin1StringView kZoneLine3{"EDIT_PASS_LINE3"};      // machine-readable zone, third line
inline constexpr QLatin1StringView kFrontImage{"EDIT_ONYUZ"};          // path of the front side's image
inline constexpr QLatin1StringView kRegistryProvince{"EDIT_NKO_IL"};   // civil registry: province
inline constexpr QLatin1StringView kRegistryDistrict{"EDIT_NKO_ILCE"}; // civil registry: district
inline constexpr QLatin1StringView kRegistryQuarter{
    "EDIT_NKO_MAHALLEKOY"};                                            // civil registry: quarter or village
inline constexpr QLatin1StringView kRegistryVolume{"EDIT_NKO_CILTNO"}; // civil registry: volume number
inline constexpr QLatin1StringView kRegistryFamily{"EDIT_NKO_AILESIRANO"}; // civil registry: family number
inline constexpr QLatin1StringView kRegistryPerson{"EDIT_NKO_SIRANO"};     // civil registry: person number
inline constexpr QLatin1StringView kMaritalStatus{"EDIT_MEDENIHALI"};      // marital status
inline constexpr QLatin1StringView kBloodGroup{"EDIT_KANGRUBU"};           // blood group
inline constexpr QLatin1StringView kArrivalDate{"EDIT_CITARIHI"};          // arrival date
inline constexpr QLatin1StringView kDepartureDate{"EDIT_COUTTARIHI"};      // departure date
inline constexpr QLatin1StringView kRoom{"Edit_ODANO"};                    // room number
inline constexpr QLatin1StringView kPhone{"EDIT_TELEFON"};                 // telephone
inline constexpr QLatin1StringView kEmail{"EDIT_EMAIL"};                   // e-mail address
inline constexpr QLatin1StringView kAddress{"EDIT_ADRES"};                 // address
inline constexpr QLatin1StringView kPersonalNumber{
    "EDIT_PASS_IDNO"}; // national or personal number printed in a passport
inline constexpr QLatin1StringView kIssueDate{"EDIT_C_VERILISTARIHI"}; // issue date
inline constexpr QLatin1StringView kBackImage{"EDIT_ARKAYUZ"};         // path of the back side's image
inline constexpr QLatin1StringView kDiscarded{"EDIT_NULL"}; // words aimed here are read but stored nowhere

} // namespace edits
