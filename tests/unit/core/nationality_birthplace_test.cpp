/*
 * Checks how a birthplace is taken from a nationality. BirthplaceForNationality uses the site's
 * replacement or else the nationality itself. BirthplaceToFill gives a value only when the rule is
 * on, the nationality is known and the birthplace is still empty.
 */
#include "core/nationality_birthplace.h"
#include "reading/qstring_printer.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

TEST(NationalityBirthplace, TheSitesReplacementElseTheNationalityAndOnlyIntoAnEmptyBirthplace) {
    const QHash<QString, QString> section{{QStringLiteral("DEU"), QStringLiteral("ALMANYA")}};
    QStringList asked;
    // Records every nationality asked for, so the last check can see that an empty one never
    // reached the lookup.
    const NationalityReplacement replacement = [&](const QString& nationality, const QString& fallback) {
        asked << nationality;
        return section.value(nationality, fallback);
    };
    struct Case {
        bool ruleOn;
        const char* nationality;
        const char* birthplace;
        const char* afterReading;
        std::optional<QString> beforeTransfer;
    };
    // A value means the birthplace is filled before transfer; nullopt means it is left as it is.
    const Case cases[] = {
        {true, "DEU", "", "ALMANYA", QStringLiteral("ALMANYA")},
        {true, "FRA", "", "FRA", QStringLiteral("FRA")},
        {true, "DEU", "BERLIN", "ALMANYA", std::nullopt}, // a written birthplace stays at transfer
        {true, "", "", "", std::nullopt},
        {false, "DEU", "", "ALMANYA", std::nullopt},
    };
    for (const Case& c : cases) {
        const QString nationality = QString::fromUtf8(c.nationality);
        EXPECT_EQ(BirthplaceForNationality(nationality, replacement), QString::fromUtf8(c.afterReading))
            << c.nationality;
        EXPECT_EQ(BirthplaceToFill(c.ruleOn, nationality, QString::fromUtf8(c.birthplace), replacement),
                  c.beforeTransfer)
            << c.nationality << " / " << c.birthplace;
    }
    // An empty nationality is never looked up: it would become an empty key in the section.
    EXPECT_FALSE(asked.contains(QString()));
}

} // namespace
