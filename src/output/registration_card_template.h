#pragma once

#include <QByteArray>

// The registration card the program ships: an A4 portrait SVG in millimetres (viewBox 0 0 210 297)
// with 10 mm margins, the guest's name and document type in a grey title strip, the record number,
// two blocks of labelled rows, both document sides with their file paths, and a footer. Values are
// placeholders "{{COLUMN}}" named after the columns of KIMLIK (see card_binding.h).
QByteArray BuiltInRegistrationCard();
