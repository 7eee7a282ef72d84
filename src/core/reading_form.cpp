/*
 * Holds one text per edit name, seeded in creation order. A change is announced only through
 * setText, and only when a known name really changes.
 */
#include "core/reading_form.h"

#include "core/edit_names.h"
#include "core/field_table.h"

ReadingForm::ReadingForm(QObject* parent) : QObject(parent) {
    for (const QString& name : EditCreationOrder()) {
        texts_.insert(name, QString());
    }
    // The sink starts with its marker text, and clear() puts the marker back rather than emptying
    // it.
    texts_[edits::kDiscarded] = kNullEditText;
}

const QStringList& ReadingForm::names() const {
    return EditCreationOrder();
}

QString ReadingForm::text(const QString& name) const {
    return texts_.value(name);
}

void ReadingForm::setText(const QString& name, const QString& text) {
    auto it = texts_.find(name);
    // An unchanged text returns early as well, so textChanged fires only on a real change.
    if (it == texts_.end() || *it == text) {
        return;
    }
    *it = text;
    Q_EMIT textChanged(name, text);
}

void ReadingForm::clear() {
    for (const QString& name : names()) {
        setText(name, name == edits::kDiscarded ? kNullEditText : QString());
    }
}

void ReadingForm::setActiveSide(FormSide side) {
    if (side == activeSide_) {
        return;
    }
    activeSide_ = side;
    Q_EMIT activeSideChanged(side);
}
