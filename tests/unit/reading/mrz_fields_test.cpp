#include "qstring_printer.h"
#include "reading/mrz_fields.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(MrzFieldsTest, CutsRangesLikeTheDefinitionsCountThem) {
    struct Case {
        const char* line;
        int first, last;
        const char* range;
        const char* field;
    };
    const Case cases[] = {
        {"L898902C36UTO7408122F", 1, 9, "L898902C3", "L898902C3"},
        {"AB<<C<DE", 1, 8, "AB<<C<DE", "ABCDE"}, // filler anywhere goes
        {"__<_X1", 1, 6, "__<_X1", "X1"},        // underscores lead only after the filler is gone
        {"X_1", 1, 3, "X_1", "X_1"},             // inner underscores stay
        {"ABCDEF", 4, 99, "DEF", "DEF"},         // cut at the end of the line
        {"ABCDEF", 7, 9, "", ""},                // wholly past the end
        {"ABCDEF", 0, 2, "ABC", "ABC"},          // a first of 0 still takes last - first + 1 characters
        {"ABCDEF", -1, 0, "AB", "AB"},
        {"ABCDEF", 3, 2, "", ""}, // a count of 0
        {"ABCDEF", 1, 0, "", ""}, // the empty range the two identity cards use
        // The widest ranges a definition can give (its length does not fit an int).
        {"ABCDEF", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), "ABCDEF", "ABCDEF"},
        {"ABCDEF", std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << " " << c.first << ".." << c.last);
        EXPECT_EQ(MrzRange(QString::fromLatin1(c.line), c.first, c.last), QString::fromLatin1(c.range));
        EXPECT_EQ(CutMrzField(QString::fromLatin1(c.line), c.first, c.last), QString::fromLatin1(c.field));
    }
}

TEST(MrzFieldsTest, SplitsNamesAtTheFirstDoubleFiller) {
    struct Case {
        const char* text;
        const char* surname;
        const char* givenNames;
    };
    const Case cases[] = {
        {"ERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<", "ERIKSSON", "ANNA MARIA"},
        {"DE<LA<CRUZ<<JOSE<<<<", "DE LA CRUZ", "JOSE"},
        {"SMITH<<JOHN<<PAUL<<<", "SMITH", "JOHN  PAUL"}, // inner blanks stay where the zone had "<<"
        {"NOGIVENNAME", "NOGIVENNAME", ""},
        {"LONG<SURNAME<", "LONG SURNAME ", ""}, // no "<<": all surname, and it is not trimmed
        {"<<ONLYGIVEN", "", "ONLYGIVEN"},
        {"<", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const MrzName name = SplitMrzName(QString::fromLatin1(c.text));
        EXPECT_EQ(name.surname, QString::fromLatin1(c.surname));
        EXPECT_EQ(name.givenNames, QString::fromLatin1(c.givenNames));
    }
}

TEST(MrzFieldsTest, GivesEachDateKindItsCentury) {
    const QDate today(2026, 12, 16);
    struct Case {
        const char* yymmdd;
        MrzDateKind kind;
        const char* text;
    };
    const Case cases[] = {
        {"850412", MrzDateKind::Birth, "12.04.1985"},
        {"210301", MrzDateKind::Birth, "01.03.2021"}, // a child born after 2020
        {"261216", MrzDateKind::Birth, "16.12.2026"}, // this year's digits are not in the future
        {"270101", MrzDateKind::Birth, "01.01.1927"},
        {"000229", MrzDateKind::Birth, "29.02.2000"},
        {"310517", MrzDateKind::Expiry, "17.05.2031"}, // a passport still valid in the 2030s
        {"690101", MrzDateKind::Expiry, "01.01.2069"},
        {"700101", MrzDateKind::Expiry, "01.01.1970"},
        {"991231", MrzDateKind::Expiry, "31.12.1999"},
        {"8O0412", MrzDateKind::Birth, "12.04.208O"}, // year that is no number
        {"", MrzDateKind::Birth, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yymmdd);
        EXPECT_EQ(MrzDateToText(QString::fromLatin1(c.yymmdd), c.kind, QStringLiteral("."), today),
                  QString::fromLatin1(c.text));
    }
    // The century follows the clock: the same digits are 2027 a year later.
    EXPECT_EQ(
        MrzDateToText(QStringLiteral("270101"), MrzDateKind::Birth, QStringLiteral("."), QDate(2027, 1, 1)),
        QStringLiteral("01.01.2027"));
    EXPECT_EQ(MrzDateToText(QStringLiteral("850412"), MrzDateKind::Birth, QStringLiteral("/"), today),
              QStringLiteral("12/04/1985"));
}

TEST(MrzFieldsTest, ParsesFieldDefinitions) {
    struct Case {
        const char* value;
        int line, first, last;
    };
    const Case cases[] = {
        {"2,14,19", 2, 14, 19}, {"12,1,5", 1, 1, 5}, // only the first character is the line
        {"3, 1 ,40", 3, 1, 40}, {"x,a,b", 1, 0, 0},  {"2", 2, 0, 0}, {"", 1, 0, 0}, {"1,2,3,4", 1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const MrzFieldRange range = ParseMrzFieldRange(QString::fromLatin1(c.value));
        EXPECT_EQ(range.line, c.line);
        EXPECT_EQ(range.first, c.first);
        EXPECT_EQ(range.last, c.last);
    }
}

TEST(MrzFieldsTest, ChecksAFieldAgainstTheCharacterAfterIt) {
    struct Case {
        const char* line;
        int first, last;
        bool number;
        MrzCheck result;
    };
    const Case cases[] = {
        {"L898902C36UTO7408122F1204159ZE184226B<<<<<10", 1, 9, true, MrzCheck::Holds},
        {"L898902C36UTO7408122F1204159ZE184226B<<<<<10", 14, 19, false, MrzCheck::Holds},
        {"L898902C36UTO7408122F1204159ZE184226B<<<<<10", 22, 27, false, MrzCheck::Holds},
        {"L898902C86UTO7408122F1204159ZE184226B<<<<<10", 1, 9, true, MrzCheck::Fails}, // 3 read as 8
        {"L898902C36UTO7408182F1204159ZE184226B<<<<<10", 14, 19, false, MrzCheck::Fails},
        {"L898902C36UTO7408122F120415", 22, 27, false, MrzCheck::NotChecked}, // no check position
        {"", 1, 9, true, MrzCheck::NotChecked},
        {"D23145890<34567", 1, 9, true, MrzCheck::NotChecked}, // long number runs on
        {"<<<<<<<F", 1, 6, false, MrzCheck::Holds},            // unknown date
        {"7408<2<F", 1, 6, false, MrzCheck::Fails},
        {"l898902C36", 1, 9, true, MrzCheck::Fails}, // outside the alphabet
        {"L898902C36", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), true,
         MrzCheck::NotChecked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << " " << c.first << ".." << c.last);
        EXPECT_EQ(CheckMrzField(QString::fromLatin1(c.line), c.first, c.last, c.number), c.result);
    }
}

} // namespace
