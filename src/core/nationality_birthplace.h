#pragma once

#include <QString>
#include <functional>
#include <optional>

// Passports carry no birthplace, and many target programs want one: when the site asks for it
// ("Pasaportta Uyrugu Dogum Yerine de Yaz"), the nationality is written into the birthplace, replaced
// by the site's own text for it where the INI section below names one.

// The INI section of "Vizor.Ini" that maps a nationality as read to the text a target wants.
inline const QString kNationalityReplacementSection = QStringLiteral("EDIT_PASS_UYRUK Aktariminda Degistir");

// Looks a nationality up in kNationalityReplacementSection; returns the fallback where none is set.
using NationalityReplacement = std::function<QString(const QString& nationality, const QString& fallback)>;

// The birthplace a nationality stands for: the site's replacement, else the nationality itself; an
// empty nationality stands for none (it would be an empty key in the section).
QString BirthplaceForNationality(const QString& nationality, const NationalityReplacement& replacement);

// Before a record leaves for a target, a birthplace left empty is filled from the nationality; a
// birthplace already there, an empty nationality or the rule switched off leave it (nullopt).
std::optional<QString> BirthplaceToFill(bool ruleOn, const QString& nationality, const QString& birthplace,
                                        const NationalityReplacement& replacement);
