/*
 * Tests the zone decoder and the country-code table. Lines are built from MrzPerson records by
 * Td1Lines, Td2Lines and Td3Lines and then spoiled in place with Spoil; DecodeZone must give the
 * clean lines back. MendCheckedField is tested alone on fields followed by a check digit.
 * ZoneFormatOf names a zone's layout, SnapZoneLine fits normalised free text to a line of a given
 * length, and IsIcaoCountryCode and MendIcaoCountryCode check and correct three-letter codes.
 */
#include "mrz.h"
#include "ocr/icao_countries.h"
#include "ocr/zone_decoder.h"
#include "qt_print.h"

#include <gtest/gtest.h>

namespace {

// Overwrites as many characters as text holds, starting at at, so the line keeps its length;
// Spoil(td3[1], 13, "74O8I2") replaces the six characters from index 13.
QString Spoil(QString line, int at, const char* text) {
    const QString replacement = QString::fromUtf8(text);
    return line.replace(at, replacement.size(), replacement);
}

MrzPerson DutchCard() {
    MrzPerson p = IcaoSpecimen();
    p.documentType = QStringLiteral("I");
    p.issuer = QStringLiteral("NLD");
    p.nationality = QStringLiteral("NLD");
    p.number = QStringLiteral("SPECI2021");
    p.surname = QStringLiteral("DE BRUIJN");
    p.givenNames = QStringLiteral("WILLEKE");
    p.optional = QStringLiteral("999999990");
    return p;
}

MrzPerson TurkishCard() {
    MrzPerson p = IcaoSpecimen();
    p.documentType = QStringLiteral("I");
    p.issuer = QStringLiteral("TUR");
    p.nationality = QStringLiteral("TUR");
    p.number = QStringLiteral("A12B34567");
    p.surname = QStringLiteral("YILMAZ");
    p.givenNames = QStringLiteral("MUSTAFA");
    p.sex = QLatin1Char('M');
    // The optional data is a filler followed by eleven digits, with no check digit of its own.
    p.optional = QStringLiteral("<12345678950");
    return p;
}

MrzPerson Visa() {
    MrzPerson p = IcaoSpecimen();
    p.documentType = QStringLiteral("V");
    p.optional = QStringLiteral("ABC12");
    return p;
}

TEST(DecodeZone, EveryFieldUnderItsRules) {
    const QStringList td3 = Td3Lines(IcaoSpecimen());
    const QStringList td1 = Td1Lines(DutchCard());
    const QStringList turkish = Td1Lines(TurkishCard());
    MrzPerson osman = IcaoSpecimen();
    osman.surname = QStringLiteral("OSMAN");
    // With no given names the first line holds the surname and fillers only.
    osman.givenNames = QString();
    const QStringList lone = Td3Lines(osman);
    // The visa's second line is cut to 35 characters and ends in 'O', which decoding must keep.
    const QStringList visa{Td2Lines(Visa())[0], Td2Lines(Visa())[1].left(35) + QLatin1Char('O')};
    struct Case {
        const char* what;
        QStringList read;
        QStringList expected;
    } cases[] = {
        {"clean zone stays", td3, td3},
        // Names: fillers only after a run of fillers, filler look-alikes at the end are fillers.
        {"letter after the padding", {Spoil(td3[0], 34, "E"), td3[1]}, td3},
        {"look-alikes at the end", {Spoil(td3[0], 25, "<K<<C<<<KKKKKKKKKK<"), td3[1]}, td3},
        {"lone surname", {Spoil(lone[0], 10, "<<<<<<<<<<<<<<<E"), lone[1]}, lone},
        {"filler read as KKK", {td1[0], td1[1], Spoil(td1[2], 22, "KKK")}, td1},
        {"digits in a name", {td1[0], td1[1], Spoil(td1[2], 3, "8")}, td1},
        // Digits only in dates and check digits, letters only in codes.
        {"letters in a date", {td3[0], Spoil(td3[1], 13, "74O8I2")}, td3},
        {"digit in a country code", {Spoil(td3[0], 2, "UT0"), td3[1]}, td3},
        // A country code one look-alike away from a known one.
        {"NLO is NLD", {Spoil(td1[0], 2, "NLO"), Spoil(td1[1], 15, "NL0"), td1[2]}, td1},
        // An unknown nationality one letter from the issuing state is the issuing state.
        {"UTW is UTO beside UTO", {td3[0], Spoil(td3[1], 10, "UTW")}, td3},
        // The check digit chooses among look-alikes: the number's "0" for "O", "8" for "B", a rarer "7" for
        // "1" in a date, and a letter without a look-alike digit in a date.
        {"number look-alike", {td3[0], Spoil(td3[1], 0, "L8989O2C3")}, td3},
        {"two twins in a number", {td3[0], Spoil(td3[1], 0, "LB989O2C3")}, td3},
        {"rarer look-alike in a date", {td3[0], Spoil(td3[1], 13, "140812")}, td3},
        {"unknown letter in a date", {td3[0], Spoil(td3[1], 21, "12R415")}, td3},
        // Sex is M, F, X or a filler.
        {"sex", {td3[0], Spoil(td3[1], 20, "E")}, td3},
        // The composite check digit mends optional data that has no check digit of its own.
        {"identity number in the optional data",
         {turkish[0].left(16) + QStringLiteral("I") + turkish[0].mid(17), turkish[1], turkish[2]},
         turkish},
        // A visa has no composite check digit; its last place is data.
        {"visa", visa, visa},
    };
    // DecodeZone is given only the spoiled reading here; each case must come back as the clean
    // lines.
    for (const Case& c : cases)
        EXPECT_EQ(DecodeZone(c.read), c.expected) << c.what;
}

// A field with its right check digit.
QString Checked(const char* field) {
    const QString text = QString::fromLatin1(field);
    return text + MrzCheckDigit(text);
}

TEST(MendCheckedField, TheCheckDigitDecidesAmongLookAlikes) {
    struct Case {
        const char* what;
        QString read;
        bool date;
        bool number;
        // The expected value is the whole field with its check digit; an empty string means the
        // call returns an empty QString.
        QString expected; // empty: no reading passes, the field stays as read
        // The issuing state's code; empty unless a case sets it.
        QString issuer = {};
    } cases[] = {
        {"passes as read", Checked("L898902C3"), false, true, Checked("L898902C3")},
        {"T and O among a number's digits",
         QStringLiteral("XP827T6O2") + MrzCheckDigit(QStringLiteral("XP8271602")), false, true,
         Checked("XP8271602")},
        {"two O among digits", QStringLiteral("099991OO1") + MrzCheckDigit(QStringLiteral("099991001")),
         false, true, Checked("099991001")},
        {"series letters stay letters",
         QStringLiteral("U1234S678") + MrzCheckDigit(QStringLiteral("U12345678")), false, true,
         Checked("U12345678")},
        {"a letter read as its twin digit",
         QStringLiteral("L8989O2C3") + MrzCheckDigit(QStringLiteral("L898902C3")), false, true,
         Checked("L898902C3")},
        {"date with O, I and a B", QStringLiteral("74O8I2") + MrzCheckDigit(QStringLiteral("740812")), true,
         false, Checked("740812")},
        {"date whose check digit was read as a letter", QStringLiteral("740812Z"), true, false,
         Checked("740812")},
        {"personal number",
         QStringLiteral("ZE18A226B<<<<<") + MrzCheckDigit(QStringLiteral("ZE184226B<<<<<")), false, false,
         Checked("ZE184226B<<<<<")},
        // "G" and "6" differ by ten: the check digit cannot tell them apart anywhere.
        {"letters among digits where the issuer uses them", Checked("C01G00747"), false, true,
         Checked("C01G00747"), QStringLiteral("D<<")},
        {"the same letters elsewhere", Checked("C01G00747"), false, true,
         QStringLiteral("C01600747") + MrzCheckDigit(QStringLiteral("C01G00747")), QStringLiteral("UTO")},
        {"O where the check digit cannot tell it from 0", Checked("OO7007007"), false, true,
         Checked("007007007"), QStringLiteral("HRV")},
        {"O as 0 also where the issuer mixes letters into numbers",
         QStringLiteral("FO0OOOOOO") + MrzCheckDigit(QStringLiteral("F00000000")), false, true,
         Checked("F00000000"), QStringLiteral("FRA")},
        {"no month within two changes", QStringLiteral("7413450"), true, false, QString()},
    };
    // Each case passes its date and number flags and its issuer.
    for (const Case& c : cases)
        EXPECT_EQ(MendCheckedField(c.read, c.date, c.number, c.issuer), c.expected) << c.what;
}

// The mended reading of each checked field is written back into its line, so the whole zone equals
// the clean one.
TEST(DecodeZone, StoresTheReadingThatPassesInEveryCheckedField) {
    MrzPerson p = IcaoSpecimen();
    p.number = QStringLiteral("XP8271602");
    const QStringList td3 = Td3Lines(p);
    MrzPerson card = IcaoSpecimen();
    card.documentType = QStringLiteral("I");
    card.number = QStringLiteral("099991001");
    card.optional.clear();
    const QStringList td1 = Td1Lines(card);
    const struct {
        const char* what;
        QStringList read;
        QStringList expected;
    } cases[] = {
        {"passport number", {td3[0], Spoil(td3[1], 0, "XP827T6O2")}, td3},
        {"passport number and birth date", {td3[0], Spoil(Spoil(td3[1], 0, "XP827T6O2"), 13, "74O8I2")}, td3},
        {"personal number", {td3[0], Spoil(td3[1], 28, "ZE18A226B")}, td3},
        {"card number", {Spoil(td1[0], 5, "099991OO1"), td1[1], td1[2]}, td1},
        {"card expiry and composite", {td1[0], Spoil(td1[1], 8, "I2O4I5"), td1[2]}, td1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeZone(c.read), c.expected) << c.what;
}

// With a second reading that holds the clean lines, the birth date read as "7408I2" decodes to the
// clean zone.
TEST(DecodeZone, TheSecondReadingChoosesAmongLookAlikes) {
    const QStringList td3 = Td3Lines(IcaoSpecimen());
    const QStringList read{td3[0], Spoil(td3[1], 13, "7408I2")};
    EXPECT_EQ(DecodeZone(read, {td3[0], td3[1]}), td3);
}

// Line count, line length and document code decide: TD3-length lines with code V are MrvA,
// TD2-length ones MrvB, and short lines Unknown.
TEST(ZoneFormatOf, ByLinesLengthAndCode) {
    EXPECT_EQ(ZoneFormatOf(Td3Lines(IcaoSpecimen())), ZoneFormat::Td3);
    EXPECT_EQ(ZoneFormatOf(Td3Lines(Visa())), ZoneFormat::MrvA);
    EXPECT_EQ(ZoneFormatOf(Td2Lines(Visa())), ZoneFormat::MrvB);
    EXPECT_EQ(ZoneFormatOf(Td2Lines(DutchCard())), ZoneFormat::Td2);
    EXPECT_EQ(ZoneFormatOf(Td1Lines(DutchCard())), ZoneFormat::Td1);
    EXPECT_EQ(ZoneFormatOf({QStringLiteral("P<UTO"), QStringLiteral("L898")}), ZoneFormat::Unknown);
}

TEST(SnapZoneLine, RecognisedTextOfEveryShapeBecomesAZoneLine) {
    const QStringList td3 = Td3Lines(IcaoSpecimen());
    struct Case {
        const char* read;
        QString expected;
    } cases[] = {
        {"P<UTOERİKSSON«ANNA<MARİA         ", td3[0]},
        {"P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<<<<<<", td3[0]},
        {"L898902C36UTO 7408122F1204159ZE184226B<<<<<10", td3[1]},
        {"L898902C36UTO7408122F1204159ZE184226B  10", td3[1]},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SnapZoneLine(NormaliseZoneText(QString::fromUtf8(c.read)), 44), c.expected) << c.read;
}

TEST(IcaoCountryCodes, KnownCodesAndTheirNearestNeighbours) {
    for (const char* code : {"TUR", "NLD", "D<<", "UTO", "GBD", "XXA", "RKS"})
        EXPECT_TRUE(IsIcaoCountryCode(QString::fromLatin1(code))) << code;
    EXPECT_FALSE(IsIcaoCountryCode(QStringLiteral("10R")));
    // One letter changed gives a known code; "ESQ" comes back unchanged.
    EXPECT_EQ(MendIcaoCountryCode(QStringLiteral("TUP")), QStringLiteral("TUR"));
    EXPECT_EQ(MendIcaoCountryCode(QStringLiteral("NLO")), QStringLiteral("NLD"));
    EXPECT_EQ(MendIcaoCountryCode(QStringLiteral("ESQ")), QStringLiteral("ESQ"));
}

} // namespace
