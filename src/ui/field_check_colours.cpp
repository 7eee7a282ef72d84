/*
 * Colours a line edit's background from FieldChecks marks and, optionally, MrzCheckMarks marks.
 * One repaint lambda runs now and again on each markChanged that names this edit's field.
 */
#include "ui/field_check_colours.h"

#include "reading/field_checks.h"
#include "reading/mrz_check_marks.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>

namespace {

void Paint(QLineEdit* edit, bool warning) {
    QPalette palette = edit->palette();
    // Clearing takes the application palette's base colour for this edit, not edit->palette(),
    // which may still hold the warning colour.
    palette.setColor(QPalette::Base,
                     warning ? kFieldWarningColour : QApplication::palette(edit).color(QPalette::Base));
    edit->setPalette(palette);
}

} // namespace

void BindFieldCheckColour(FieldChecks& checks, const QString& field, QLineEdit* edit,
                          const MrzCheckMarks* zoneMarks) {
    const auto repaint = [&checks, zoneMarks, edit, field](const QString& changed) {
        if (changed == field) {
            Paint(edit, checks.isWarning(field) || (zoneMarks && zoneMarks->isWarning(field)));
        }
    };
    // The initial paint shows a field that is already marked before any change arrives.
    repaint(field);
    QObject::connect(&checks, &FieldChecks::markChanged, edit,
                     [repaint](const QString& changed, bool) { repaint(changed); });
    if (zoneMarks) {
        QObject::connect(zoneMarks, &MrzCheckMarks::markChanged, edit,
                         [repaint](const QString& changed, bool) { repaint(changed); });
    }
}
