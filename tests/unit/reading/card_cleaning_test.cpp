#include "core/date_rules.h"
#include "core/identity_number_cases.h"
#include "qstring_printer.h"
#include "reading/card_cleaning.h"
#include "reading/gender_keys.h"

#include <gtest/gtest.h>

namespace {

struct CleanCase {
    QString (*rule)(const QString&);
    QString text;
    QString expected;
};

QString DottedDate(const QString& t) {
    return FormatCardDate(CleanDigitText(t), QStringLiteral("."));
}
QString SlashedDate(const QString& t) {
    return FormatCardDate(CleanDigitText(t), QStringLiteral("/"));
}

TEST(CardCleaning, RepairsLookAlikeLettersAndKeepsTheFieldsShape) {
    const CleanCase cases[] = {
        {DottedDate, QStringLiteral("I2.O3.I985"), QStringLiteral("12.03.1985")},
        {DottedDate, QStringLiteral("12 03 1985"), QStringLiteral("12.03.1985")},
        {DottedDate, QStringLiteral("12031985"), QStringLiteral("12.03.1985")},
        {DottedDate, QStringLiteral("12.03.85"), QStringLiteral("12.03.85")}, // six digits stay as cleaned
        {SlashedDate, QStringLiteral("12.03.1985"), QStringLiteral("12/03/1985")},
        {SlashedDate, QStringLiteral("12031985"), QStringLiteral("12/03/1985")},
        {CleanDigitText, QStringLiteral("TC12345678901"), QStringLiteral("12345678901")},
        {CleanDigitText, QStringLiteral("1234o5"), QStringLiteral("12345")},
        {CleanDigitText, QStringLiteral("1234O5"), QStringLiteral("123405")},
        {CleanDigitText, QStringLiteral("QOIlZSGB"), QStringLiteral("00112568")},
        {CleanDigitText, QStringLiteral("1-2/3.4 ;5"), QStringLiteral("1-2/3.45")},
        {CleanDigitText, QStringLiteral("İ1ı"), QStringLiteral("1")},
        {CleanNumber, QStringLiteral("No:12345"), QStringLiteral("12345")},
        {CleanNumber, QStringLiteral("12.345"), QStringLiteral("12345")},
        {CleanNumber, QStringLiteral("1-2/3"), QStringLiteral("123")},
        {CleanSeries, QStringLiteral("A 12"), QStringLiteral("A12")},
        {CleanSeries, QStringLiteral("12"), QStringLiteral("_12")},
        // The recogniser's look-alikes of the other class, and a small letter.
        {CleanSeries, QStringLiteral("063"), QStringLiteral("O63")},
        {CleanSeries, QStringLiteral("s45"), QStringLiteral("S45")},
        {CleanSeries, QStringLiteral("BO7"), QStringLiteral("B07")},
    };
    for (const CleanCase& c : cases) {
        EXPECT_EQ(c.rule(c.text), c.expected) << c.text.toStdString();
    }
}

// The reader takes a number read beside its caption only when it is valid by the rule the edit's colour
// uses too: the shared table decides both.
TEST(IdentityNumberFrom, TakesExactlyTheValidNumbers) {
    for (const IdentityNumberCase& c : kIdentityNumberCases) {
        const QString read = QStringLiteral(".1") + QString::fromUtf8(c.text);
        EXPECT_EQ(IdentityNumberFrom(read), c.valid ? QString::fromUtf8(c.text) : read) << c.text;
    }
}

TEST(GenderFromFirstName, MatchesKeysAtTheStartOfAWordMaleFirst) {
    struct Case {
        QString name;
        std::optional<QString> gender;
    };
    const std::optional<QString> male = QStringLiteral("M");
    const std::optional<QString> female = QStringLiteral("F");
    const Case cases[] = {
        // The male key "ER" stands inside these names but begins none of their words.
        {QStringLiteral("BERNA"), female},
        {QStringLiteral("SERAP"), female},
        {QStringLiteral("MERVE"), std::nullopt},
        {QStringLiteral("ERKAN"), male},
        {QStringLiteral("AYŞE ERDEM"), male}, // male keys are tried first
        {QStringLiteral("MEHMET ALİ"), male},
        {QStringLiteral("ŞABAN"), male},
        {QStringLiteral("AYŞE"), female},
        {QStringLiteral("ELİF"), female},
        {QStringLiteral("ÖZLEM"), female},
        {QStringLiteral("GÜL"), std::nullopt},
        {QStringLiteral("ahmet"), std::nullopt},
        {QStringLiteral("ALI"), std::nullopt}, // the key is "ALİ" with a dotted capital
        {QString(), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GenderFromFirstName(c.name), c.gender) << c.name.toStdString();
    }
}

TEST(CardMends, PlainlyWrongReadingsOfTheCard) {
    struct Case {
        QString (*mend)(const QString&);
        const char* read;
        const char* expected;
    } cases[] = {
        // The identity number is the run of eleven digits that passes its checksum.
        {IdentityNumberFrom, ".110000000146", "10000000146"},
        {IdentityNumberFrom, "1000000014612", "10000000146"},
        {IdentityNumberFrom, "12345678905", "12345678905"}, // none passes: as read
        {IdentityNumberFrom, ".1", ".1"},
        // A blood group that maps to one of the eight takes the card's form.
        {CardBloodGroup, "ORH*", "0 RH+"},
        {CardBloodGroup, "0RH-", "0 RH-"},
        {CardBloodGroup, "O RH-", "0 RH-"},
        {CardBloodGroup, "ARH-", "A RH-"},
        {CardBloodGroup, "AB RH*", "AB RH+"},
        {CardBloodGroup, "B Rh +", "B RH+"},
        {CardBloodGroup, "0 RH+", "0 RH+"},
        {CardBloodGroup, "X RH+", "X RH+"},
        {CardBloodGroup, "ARH", "ARH"},
        // Names in capitals by the Turkish rules.
        {CardCapitals, "Koç", "KOÇ"},
        {CardCapitals, "şirin ılgaz", "ŞİRİN ILGAZ"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.mend(QString::fromUtf8(c.read)), QString::fromUtf8(c.expected)) << c.read;
    }
}

} // namespace
