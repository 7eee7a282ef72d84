#pragma once

#include <QString>

class FieldChecks;
class QLineEdit;

// Shows a field's mark on its edit: the warning background while the field is marked, the
// application palette's base colour (the system's window colour) otherwise. The binding ends with the
// edit or the checks, whichever goes first.
void BindFieldCheckColour(FieldChecks& checks, const QString& field, QLineEdit* edit);
