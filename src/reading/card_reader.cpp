#include "reading/card_reader.h"

#include "core/date_rules.h"
#include "core/edit_names.h"
#include "core/reading_form.h"
#include "reading/card_cleaning.h"
#include "reading/document_types.h"
#include "reading/gender_keys.h"
#include "reading/template_alignment.h"

CardReader::CardReader(ReadingForm& form, const CardTemplates& templates,
                       PlaceImageForSideFn placeImageForSide, QString dateSeparator)
    : form_(form), templates_(templates), placeImageForSide_(std::move(placeImageForSide)),
      dateSeparator_(std::move(dateSeparator)) {}

void CardReader::clean(const QString& field, const std::function<QString(const QString&)>& rule) {
    form_.setText(field, rule(form_.text(field)));
}

void CardReader::ReadCardFront(const Words& words) {
    form_.setActiveSide(FormSide::Front);
    if (placeImageForSide_) {
        placeImageForSide_();
    }
    ApplyTemplate(templates_.front, words, form_);

    clean(edits::kBirthDate,
          [this](const QString& t) { return FormatCardDate(CleanDigitText(t), dateSeparator_); });
    clean(edits::kIdNumber, [](const QString& t) { return IdentityNumberFrom(CleanDigitText(t)); });
    clean(edits::kSeries, CleanSeries);
    for (const QLatin1StringView name :
         {edits::kSurname, edits::kGivenNames, edits::kFatherName, edits::kMotherName, edits::kBirthPlace}) {
        clean(name, CardCapitals);
    }
    clean(edits::kSerialNumber, CleanNumber);
    form_.setText(edits::kNationality, QStringLiteral("TC"));
    if (const auto gender = GenderFromFirstName(form_.text(edits::kGivenNames))) {
        form_.setText(edits::kSex, *gender);
    }
    // Written last, after the identity number: the number's check therefore judges it under whatever
    // type the form held before this card.
    form_.setText(edits::kDocumentType, kCardDocumentType);
}

void CardReader::ReadCardBack(const Words& words) {
    form_.setActiveSide(FormSide::Back);
    if (placeImageForSide_) {
        placeImageForSide_();
    }
    ApplyTemplate(templates_.back, words, form_);

    // Marital status stays as read; the place names are only put in the card's capitals.
    for (const QLatin1StringView name :
         {edits::kRegistryProvince, edits::kRegistryDistrict, edits::kRegistryQuarter}) {
        clean(name, CardCapitals);
    }
    clean(edits::kBloodGroup, CardBloodGroup);
    // The registry numbers are digits only: a dot or dash beside one is print or noise.
    clean(edits::kRegistryVolume, CleanNumber);
    clean(edits::kRegistryFamily, CleanNumber);
    clean(edits::kRegistryPerson, CleanNumber);
    form_.setText(edits::kDocumentType, kCardDocumentType);
}
