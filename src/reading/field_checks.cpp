/*
 * Turns each change of a watched form field into a warning mark. A static table maps six field
 * names to member handlers, and every textChanged from the form is passed to the matching handler,
 * so other fields are ignored. A handler decides whether the field breaks its rule, and mark
 * stores that answer per field, emitting markChanged only when it changes.
 */
#include "reading/field_checks.h"

#include "core/date_rules.h"
#include "core/edit_names.h"
#include "core/identity_number.h"
#include "core/reading_form.h"
#include "reading/document_types.h"
#include "reading/field_rules.h"

namespace {

using Handler = void (FieldChecks::*)();

// The table is built once on first use and shared by all instances.
const QHash<QString, Handler>& Handlers() {
    static const QHash<QString, Handler> handlers = {
        {edits::kIdNumber, &FieldChecks::change_tcno},
        {edits::kBirthDate, &FieldChecks::change_dt},
        {edits::kSerialNumber, &FieldChecks::change_serino},
        {edits::kRegistryVolume, &FieldChecks::change_ciltno},
        {edits::kRegistryFamily, &FieldChecks::change_ailesirano},
        {edits::kRegistryPerson, &FieldChecks::change_sirano},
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
    // value returns a null member pointer for a field that is not in the table, so nothing runs
    // for it.
    if (const Handler handler = Handlers().value(field)) {
        (this->*handler)();
    }
}

// An empty number is never marked, so clearing the field takes its mark away.
void FieldChecks::change_tcno() {
    // Only the number's own change judges it: a type written after the number leaves the mark as it
    // was.
    if (form_.text(edits::kDocumentType) != kCardDocumentType) {
        return;
    }
    const QString number = form_.text(edits::kIdNumber);
    mark(edits::kIdNumber, !number.isEmpty() && !IsValidIdentityNumber(number));
}

void FieldChecks::change_dt() {
    MarkDateField(edits::kBirthDate);
}
void FieldChecks::change_serino() {
    MarkDigitField(edits::kSerialNumber);
}
void FieldChecks::change_ciltno() {
    MarkDigitField(edits::kRegistryVolume);
}
void FieldChecks::change_ailesirano() {
    MarkDigitField(edits::kRegistryFamily);
}
void FieldChecks::change_sirano() {
    MarkDigitField(edits::kRegistryPerson);
}

void FieldChecks::MarkDigitField(const QString& field) {
    const QString text = form_.text(field);
    // Empty text is not marked here, although IsAllDigits would also accept it.
    mark(field, !text.isEmpty() && !IsAllDigits(text));
}

void FieldChecks::MarkDateField(const QString& field) {
    // The separator is the one held at the time of the change, so a new separator only applies to
    // later changes.
    mark(field, !IsCardDate(form_.text(field), dateSeparator_));
}

void FieldChecks::mark(const QString& field, bool warning) {
    // An unseen field counts as unmarked, so a first check that passes emits nothing.
    if (warnings_.value(field, false) == warning) {
        return;
    }
    warnings_.insert(field, warning);
    Q_EMIT markChanged(field, warning);
}
