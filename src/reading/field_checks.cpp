#include "reading/field_checks.h"

#include "core/reading_form.h"
#include "reading/document_types.h"
#include "reading/field_rules.h"

namespace {

using Handler = void (FieldChecks::*)();

const QHash<QString, Handler>& Handlers() {
    static const QHash<QString, Handler> handlers = {
        {QStringLiteral("EDIT_TCNO"), &FieldChecks::change_tcno},
        {QStringLiteral("EDIT_DOGUMTARIHI"), &FieldChecks::change_dt},
        {QStringLiteral("EDIT_SERINO"), &FieldChecks::change_serino},
        {QStringLiteral("EDIT_NKO_CILTNO"), &FieldChecks::change_ciltno},
        {QStringLiteral("EDIT_NKO_AILESIRANO"), &FieldChecks::change_ailesirano},
        {QStringLiteral("EDIT_NKO_SIRANO"), &FieldChecks::change_sirano},
    };
    return handlers;
}

} // namespace

FieldChecks::FieldChecks(ReadingForm& form, QString dateSeparator, QObject* parent)
    : QObject(parent), form_(form), dateSeparator_(std::move(dateSeparator)) {
    connect(&form_, &ReadingForm::textChanged, this, [this](const QString& field) { onTextChanged(field); });
}

bool FieldChecks::hasCheck(const QString& field) {
    return Handlers().contains(field);
}

void FieldChecks::onTextChanged(const QString& field) {
    if (const Handler handler = Handlers().value(field)) {
        (this->*handler)();
    }
}

void FieldChecks::change_tcno() {
    // Only the number's own change judges it: a type written after the number leaves the mark as it
    // was.
    if (form_.text(QStringLiteral("EDIT_BELGETIPI")) != kCardDocumentType) {
        return;
    }
    const QString number = form_.text(QStringLiteral("EDIT_TCNO"));
    mark(QStringLiteral("EDIT_TCNO"), !number.isEmpty() && !IsValidIdNumber(number));
}

void FieldChecks::change_dt() {
    MarkDateField(QStringLiteral("EDIT_DOGUMTARIHI"));
}
void FieldChecks::change_serino() {
    MarkDigitField(QStringLiteral("EDIT_SERINO"));
}
void FieldChecks::change_ciltno() {
    MarkDigitField(QStringLiteral("EDIT_NKO_CILTNO"));
}
void FieldChecks::change_ailesirano() {
    MarkDigitField(QStringLiteral("EDIT_NKO_AILESIRANO"));
}
void FieldChecks::change_sirano() {
    MarkDigitField(QStringLiteral("EDIT_NKO_SIRANO"));
}

void FieldChecks::MarkDigitField(const QString& field) {
    const QString text = form_.text(field);
    mark(field, !text.isEmpty() && !IsAllDigits(text));
}

void FieldChecks::MarkDateField(const QString& field) {
    mark(field, !IsCardDate(form_.text(field), dateSeparator_));
}

void FieldChecks::mark(const QString& field, bool warning) {
    if (warnings_.value(field, false) == warning) {
        return;
    }
    warnings_.insert(field, warning);
    Q_EMIT markChanged(field, warning);
}
