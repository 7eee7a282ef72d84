/*
 * Fills an empty birthplace from the nationality through a lookup the caller supplies:
 * BirthplaceToFill decides whether to fill, and BirthplaceForNationality decides what to fill
 * with.
 */
#include "core/nationality_birthplace.h"

QString BirthplaceForNationality(const QString& nationality, const NationalityReplacement& replacement) {
    // The nationality is passed as its own fallback, so where no replacement is set the
    // nationality itself comes back.
    return nationality.isEmpty() ? QString() : replacement(nationality, nationality);
}

std::optional<QString> BirthplaceToFill(bool ruleOn, const QString& nationality, const QString& birthplace,
                                        const NationalityReplacement& replacement) {
    if (!ruleOn || nationality.isEmpty() || !birthplace.isEmpty()) {
        return std::nullopt;
    }
    return BirthplaceForNationality(nationality, replacement);
}
