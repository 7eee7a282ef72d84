#pragma once

#include <QString>

// True for a word that is one of the captions printed on the identity card ("İlçesi", "Kan Grubu",
// "Mahalle - Köy", "Soyadı", …), in any case, with or without its colon or a lost dot on an İ. A
// caption is never a value: a template placed so that a field's point falls on one is placed wrongly.
bool IsCardCaption(const QString& word);
