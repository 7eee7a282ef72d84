#include "reading/card_reader.h"

#include "core/date_rules.h"
#include "core/edit_names.h"
#include "core/guest_record.h"
#include "core/kimlik_columns.h"
#include "reading/card_cleaning.h"
#include "reading/document_types.h"
#include "reading/gender_keys.h"
#include "reading/template_alignment.h"

namespace {

void clean(GuestRecord& record, const QString& column, const std::function<QString(const QString&)>& rule) {
    record.setText(column, rule(record.text(column)));
}

} // namespace

CardReader::CardReader(const CardTemplates& templates, QString dateSeparator)
    : templates_(templates), dateSeparator_(std::move(dateSeparator)) {}

EditTexts CardReader::readFront(const Words& words, GuestRecord& record) const {
    EditTexts otherEdits;
    ApplyTemplate(templates_.front, words, record, otherEdits);

    clean(record, columns::kBirthDate,
          [this](const QString& t) { return FormatCardDate(CleanDigitText(t), dateSeparator_); });
    clean(record, columns::kIdNumber, [](const QString& t) { return IdentityNumberFrom(CleanDigitText(t)); });
    clean(record, columns::kSeries, CleanSeries);
    for (const QString& name : {columns::kSurname, columns::kGivenNames, columns::kFatherName,
                                columns::kMotherName, columns::kBirthPlace}) {
        clean(record, name, CardCapitals);
    }
    clean(record, columns::kSerialNumber, CleanNumber);
    record.setText(columns::kNationality, QStringLiteral("TC"));
    if (const auto gender = GenderFromFirstName(record.text(columns::kGivenNames))) {
        record.setText(columns::kSex, *gender);
    }
    record.setText(columns::kDocumentType, kCardDocumentType);
    return otherEdits;
}

EditTexts CardReader::readBack(const Words& words, GuestRecord& record) const {
    EditTexts otherEdits;
    ApplyTemplate(templates_.back, words, record, otherEdits);

    // Marital status stays as read; the place names are only put in the card's capitals.
    for (const QString& name :
         {columns::kRegistryProvince, columns::kRegistryDistrict, columns::kRegistryQuarter}) {
        clean(record, name, CardCapitals);
    }
    clean(record, columns::kBloodGroup, CardBloodGroup);
    // The registry numbers are digits only: a dot or dash beside one is print or noise.
    clean(record, columns::kRegistryVolume, CleanNumber);
    clean(record, columns::kRegistryFamily, CleanNumber);
    clean(record, columns::kRegistryPerson, CleanNumber);
    record.setText(columns::kDocumentType, kCardDocumentType);
    return otherEdits;
}
