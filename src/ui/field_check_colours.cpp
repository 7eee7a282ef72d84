#include "ui/field_check_colours.h"

#include "reading/field_checks.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>

namespace {

void Paint(QLineEdit* edit, bool warning) {
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base,
                     warning ? kFieldWarningColour : QApplication::palette(edit).color(QPalette::Base));
    edit->setPalette(palette);
}

} // namespace

void BindFieldCheckColour(FieldChecks& checks, const QString& field, QLineEdit* edit) {
    Paint(edit, checks.isWarning(field));
    QObject::connect(&checks, &FieldChecks::markChanged, edit,
                     [edit, field](const QString& changed, bool warning) {
                         if (changed == field) {
                             Paint(edit, warning);
                         }
                     });
}
