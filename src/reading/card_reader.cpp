#include "reading/card_reader.h"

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

    clean(QStringLiteral("EDIT_DOGUMTARIHI"),
          [this](const QString& t) { return FormatCardDate(CleanDigitText(t), dateSeparator_); });
    clean(QStringLiteral("EDIT_TCNO"),
          [](const QString& t) { return IdentityNumberFrom(CleanDigitText(t)); });
    clean(QStringLiteral("EDIT_SERI"), CleanSeries);
    for (const char* name : {"EDIT_SOYADI", "EDIT_ADI", "EDIT_BABAADI", "EDIT_ANAADI", "EDIT_DOGUMYERI"}) {
        clean(QString::fromLatin1(name), CardCapitals);
    }
    clean(QStringLiteral("EDIT_SERINO"), CleanNumber);
    form_.setText(QStringLiteral("EDIT_PASS_UYRUK"), QStringLiteral("TC"));
    if (const auto gender = GenderFromFirstName(form_.text(QStringLiteral("EDIT_ADI")))) {
        form_.setText(QStringLiteral("EDIT_PASS_CINSIYET"), *gender);
    }
    // Written last, after the identity number: the number's check therefore judges it under whatever
    // type the form held before this card.
    form_.setText(QStringLiteral("EDIT_BELGETIPI"), kCardDocumentType);
}

void CardReader::ReadCardBack(const Words& words) {
    form_.setActiveSide(FormSide::Back);
    if (placeImageForSide_) {
        placeImageForSide_();
    }
    ApplyTemplate(templates_.back, words, form_);

    // Marital status stays as read; the place names are only put in the card's capitals.
    for (const char* name : {"EDIT_NKO_IL", "EDIT_NKO_ILCE", "EDIT_NKO_MAHALLEKOY"}) {
        clean(QString::fromLatin1(name), CardCapitals);
    }
    clean(QStringLiteral("EDIT_KANGRUBU"), CardBloodGroup);
    clean(QStringLiteral("EDIT_NKO_CILTNO"), CleanDigitText);
    clean(QStringLiteral("EDIT_NKO_AILESIRANO"), CleanDigitText);
    clean(QStringLiteral("EDIT_NKO_SIRANO"), CleanDigitText);
    form_.setText(QStringLiteral("EDIT_BELGETIPI"), kCardDocumentType);
}
