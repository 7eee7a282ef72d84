#pragma once

#include <QString>

class FieldChecks;
class MrzCheckMarks;
class QLineEdit;

// Shows a field's mark on its edit: the warning background while the field is marked, the
// application palette's base colour (the system's window colour) otherwise. The binding ends with the
// edit or the checks, whichever goes first. zoneMarks, when given, marks the field as well (a zone's check
// digit, a printed value that differs, an expired document): the edit is warned while either marks it.
void BindFieldCheckColour(FieldChecks& checks, const QString& field, QLineEdit* edit,
                          const MrzCheckMarks* zoneMarks = nullptr);
