#include "core/identity_number_cases.h"
#include "core/reading_form.h"
#include "qstring_printer.h"
#include "reading/field_checks.h"
#include "reading/field_rules.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

const QString kTcNo = QStringLiteral("EDIT_TCNO");
const QString kType = QStringLiteral("EDIT_BELGETIPI");
const QString kCard = QStringLiteral("NÜFUS CUZDANI");

TEST(FieldRules, DigitsOnly) {
    EXPECT_TRUE(IsAllDigits(QString()));
    EXPECT_TRUE(IsAllDigits(QStringLiteral("0123456789")));
    EXPECT_FALSE(IsAllDigits(QStringLiteral("12345 ")));
    EXPECT_FALSE(IsAllDigits(QStringLiteral("١٢٣"))); // other scripts' digits are not digits here
}

// The edit's colour judges by the same rule as the reader: every number of the shared table is
// marked exactly when it is not valid (an empty edit is never marked).
TEST(FieldChecks, MarkTheIdNumberByTheIdentityNumberRule) {
    for (const IdentityNumberCase& c : kIdentityNumberCases) {
        ReadingForm form;
        FieldChecks checks(form);
        form.setText(kType, kCard);
        form.setText(kTcNo, QStringLiteral("x"));
        form.setText(kTcNo, QString::fromUtf8(c.text));
        EXPECT_EQ(checks.isWarning(kTcNo), !c.valid && *c.text != '\0') << c.text;
    }
}

TEST(FieldChecks, MarkEachCheckedFieldOnEveryChangeOfItsText) {
    struct Case {
        const char* field;
        const char* text;
        bool warning;
    };
    const Case cases[] = {
        {"EDIT_SERINO", "12345", false},
        {"EDIT_SERINO", "12345 ", true},
        {"EDIT_SERINO", "", false},
        {"EDIT_NKO_CILTNO", "12a4", true},
        {"EDIT_NKO_AILESIRANO", "00045", false},
        {"EDIT_NKO_AILESIRANO", "-1", true},
        {"EDIT_NKO_SIRANO", "1.0", true},
        {"EDIT_DOGUMTARIHI", "12.03.1985", false},
        {"EDIT_DOGUMTARIHI", "12.03.85", true},
        {"EDIT_DOGUMTARIHI", "", false},
        {"EDIT_SOYADI", "123", false},
        {"EDIT_PASS_NO", "!!", false}, // unchecked fields
    };
    for (const Case& c : cases) {
        ReadingForm form;
        FieldChecks checks(form);
        form.setText(QString::fromLatin1(c.field), QString::fromLatin1(c.text) + QStringLiteral("x"));
        form.setText(QString::fromLatin1(c.field), QString::fromLatin1(c.text));
        EXPECT_EQ(checks.isWarning(QString::fromLatin1(c.field)), c.warning)
            << c.field << " '" << c.text << "'";
    }
}

TEST(FieldChecks, JudgeTheIdNumberOnlyUnderTheCardTypeAndOnlyWhenTheNumberChanges) {
    ReadingForm form;
    FieldChecks checks(form);

    // The card front writes the number before the type: the wrong number is not judged yet, and the
    // type arriving afterwards does not judge it either.
    form.setText(kTcNo, QStringLiteral("12345678901"));
    form.setText(kType, kCard);
    EXPECT_FALSE(checks.isWarning(kTcNo));
    form.setText(kTcNo, QStringLiteral("12345678902"));
    EXPECT_TRUE(checks.isWarning(kTcNo));

    // Under another type the mark stays as it is, whatever the number becomes.
    form.setText(kType, QStringLiteral("PASAPORT"));
    form.setText(kTcNo, QStringLiteral("12345678950"));
    EXPECT_TRUE(checks.isWarning(kTcNo));
    form.setText(kTcNo, QString());
    EXPECT_TRUE(checks.isWarning(kTcNo));

    form.setText(kType, kCard);
    form.setText(kTcNo, QStringLiteral("12345678950"));
    EXPECT_FALSE(checks.isWarning(kTcNo));
    form.setText(kTcNo, QStringLiteral("1234567890"));
    EXPECT_TRUE(checks.isWarning(kTcNo));
    form.setText(kTcNo, QString());
    EXPECT_FALSE(checks.isWarning(kTcNo));
    // The type must match exactly.
    form.setText(kType, QStringLiteral("NUFUS CUZDANI"));
    form.setText(kTcNo, QStringLiteral("1"));
    EXPECT_FALSE(checks.isWarning(kTcNo));
}

TEST(FieldChecks, JudgeDatesWithTheSeparatorInForceAtTheChange) {
    ReadingForm form;
    FieldChecks checks(form, QStringLiteral("/"));
    const QString date = QStringLiteral("EDIT_DOGUMTARIHI");
    form.setText(date, QStringLiteral("12.03.1985"));
    EXPECT_TRUE(checks.isWarning(date));
    checks.setDateSeparator(QStringLiteral("."));
    EXPECT_TRUE(checks.isWarning(date)); // judged again only when the date changes
    form.setText(date, QStringLiteral("13.03.1985"));
    EXPECT_FALSE(checks.isWarning(date));
}

TEST(FieldChecks, AnnounceOnlyRealChangesOfAMark) {
    ReadingForm form;
    FieldChecks checks(form);
    QSignalSpy spy(&checks, &FieldChecks::markChanged);
    const QString serial = QStringLiteral("EDIT_SERINO");
    form.setText(serial, QStringLiteral("12"));
    form.setText(serial, QStringLiteral("1x"));
    form.setText(serial, QStringLiteral("1y"));
    form.clear(); // clearing the form gives every checked field its normal colour back
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toString(), serial);
    EXPECT_TRUE(spy.at(0).at(1).toBool());
    EXPECT_FALSE(spy.at(1).at(1).toBool());
    EXPECT_FALSE(checks.isWarning(serial));
}

TEST(FieldChecks, CoverExactlyTheSixCheckedFields) {
    int checked = 0;
    for (const QString& name : ReadingForm().names()) {
        checked += FieldChecks::hasCheck(name) ? 1 : 0;
    }
    EXPECT_EQ(checked, 6);
    EXPECT_EQ(kFieldWarningColour, QColor(255, 170, 170));
}

} // namespace
