/*
 * Checks the date text rules. ParseShortDate and ShortDateText cover the day.month.year form,
 * DateTextOfValue covers values as they come from storage, and IsCardDate and FormatCardDate cover
 * card dates written with a site's own separator.
 */
#include "core/date_rules.h"
#include "reading/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

TEST(DateRules, ShortDatesReadAndWritten) {
    const QDateTime noon(QDate(2011, 8, 5), QTime(14, 30));
    const QDateTime day(QDate(2011, 8, 5), QTime(0, 0));
    struct Case {
        const char* text;
        QDateTime parsed;
    };
    // Leading zeros, surrounding spaces and a time with or without seconds are all optional.
    // Another order, another separator, an impossible day or empty text each give a null
    // QDateTime.
    const Case parsed[] = {
        {"05.08.2011", day},
        {" 5.8.2011 ", day},
        {"5.8.2011 14:30", noon},
        {"05.08.2011 14:30:00", noon},
        {"2011-08-05", {}},
        {"31.02.2011", {}},
        {"abc", {}},
        {"05/08/2011", {}},
        {"", {}},
    };
    for (const Case& c : parsed) {
        EXPECT_EQ(ParseShortDate(QString::fromLatin1(c.text)), c.parsed) << c.text;
    }

    EXPECT_EQ(ShortDateText(QDate(2011, 8, 5)), QStringLiteral("05.08.2011"));
    struct ValueCase {
        QVariant value;
        QString text;
    };
    // A stored value with a zero time shows the date alone, and one with a time shows it to the
    // second. A QDateTime or QDate is shown the same way as its text form.
    const ValueCase values[] = {
        {QStringLiteral("2011-08-05T00:00:00.000"), QStringLiteral("05.08.2011")},
        {QStringLiteral("2011-08-05 09:05:07"), QStringLiteral("05.08.2011 09:05:07")},
        {QDateTime(QDate(2011, 8, 5), QTime(9, 5, 7)), QStringLiteral("05.08.2011 09:05:07")},
        {QDate(2011, 8, 5), QStringLiteral("05.08.2011")},
        {QStringLiteral("yarın"), QStringLiteral("yarın")}, // not a date: shown as stored
        {QVariant(), QString()},
    };
    for (const ValueCase& c : values) {
        EXPECT_EQ(DateTextOfValue(c.value), c.text) << c.value.toString().toStdString();
    }
}

TEST(DateRules, CardDatesJudgedAndJoinedByTheSitesSeparator) {
    struct ShapeCase {
        QString text;
        QString separator;
        bool valid;
    };
    // Only the shape is checked: two digits, the separator, two digits, the separator, four
    // digits. An empty text passes for any separator.
    const ShapeCase shapes[] = {
        {QString(), QStringLiteral("."), true},
        {QStringLiteral("12.03.1985"), QStringLiteral("."), true},
        {QStringLiteral("45.13.1985"), QStringLiteral("."), true}, // values are not judged
        {QStringLiteral("12.03.1985"), QStringLiteral("/"), false},
        {QStringLiteral("12/03/1985"), QStringLiteral("/"), true},
        {QStringLiteral("12.03.85"), QStringLiteral("."), false},
        {QStringLiteral("12.03.198a"), QStringLiteral("."), false},
        {QStringLiteral("1.203.1985"), QStringLiteral("."), false},
        {QStringLiteral("12 - 03 - 1985"), QStringLiteral(" - "), false}, // a long separator never fits
        {QStringLiteral("12031985xx"), QString(), false},
        {QString(), QString(), true},
    };
    for (const ShapeCase& c : shapes) {
        EXPECT_EQ(IsCardDate(c.text, c.separator), c.valid)
            << c.text.toStdString() << " / " << c.separator.toStdString();
    }

    struct JoinCase {
        QString text;
        QString separator;
        QString joined;
    };
    // FormatCardDate takes the eight digits out of the text, whatever stood between them, and
    // joins them with the separator. With no separator they stay together, and text without
    // exactly eight digits comes back unchanged.
    const JoinCase joins[] = {
        {QStringLiteral("12031985"), QStringLiteral("."), QStringLiteral("12.03.1985")},
        {QStringLiteral("12-03-1985"), QStringLiteral(" - "), QStringLiteral("12 - 03 - 1985")},
        {QStringLiteral("12031985"), QString(), QStringLiteral("12031985")},
        // Nine digits are not a date: the text, not its digits, comes back.
        {QStringLiteral("x120319851"), QStringLiteral("."), QStringLiteral("x120319851")},
        {QStringLiteral("12.03.85"), QStringLiteral("."), QStringLiteral("12.03.85")},
    };
    for (const JoinCase& c : joins) {
        EXPECT_EQ(FormatCardDate(c.text, c.separator), c.joined) << c.text.toStdString();
    }
}

} // namespace
