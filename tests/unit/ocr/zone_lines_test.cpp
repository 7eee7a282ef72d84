#include "mrz.h"
#include "ocr/zone_lines.h"
#include "qt_print.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

const QString kTd3Line1 = QStringLiteral("P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<");
const QString kTd3Line2 = QStringLiteral("L898902C36UTO7408122F1204159ZE184226B<<<<<10");

TEST(ZoneCheckDigit, PublicSpecimenFieldsAndTheFixtureGenerator) {
    EXPECT_EQ(ZoneCheckDigit(QStringLiteral("L898902C3")), QLatin1Char('6'));
    EXPECT_EQ(ZoneCheckDigit(QStringLiteral("740812")), QLatin1Char('2'));
    EXPECT_EQ(ZoneCheckDigit(QStringLiteral("120415")), QLatin1Char('9'));
    EXPECT_EQ(ZoneCheckDigit(QStringLiteral("D23145890")), QLatin1Char('7'));
    // The generator builds every check digit, the composite ones included, from the fields.
    EXPECT_EQ(Td3Lines(IcaoSpecimen()), (QStringList{kTd3Line1, kTd3Line2}));
    MrzPerson td1 = IcaoSpecimen();
    td1.documentType = QStringLiteral("I");
    td1.number = QStringLiteral("D23145890");
    td1.optional.clear();
    EXPECT_EQ(Td1Lines(td1), (QStringList{"I<UTOD231458907<<<<<<<<<<<<<<<", "7408122F1204159UTO<<<<<<<<<<<6",
                                          "ERIKSSON<<ANNA<MARIA<<<<<<<<<<"}));
    EXPECT_EQ(Td2Lines(td1),
              (QStringList{"I<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<", "D231458907UTO7408122F1204159<<<<<<<6"}));
}

TEST(LooksLikeZoneLine, TellsZonesFromText) {
    struct Case {
        const char* text;
        bool zone;
        bool body;
    } cases[] = {
        {"P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<C<<<CC<<IC<", true, true},
        {"P<UTOERIKSSON<<ANNA<MARIA<<< <<< <<<", true, true},
        {"L898902C36UT07408122F12041597E184226B<<<<<10", true, true},
        // A zone line full of data has no filler: only next to a zone line does it count.
        {"L898902C36UTO7408122F1204159ZE184220", false, true},
        {"T.C. KIMLIK NO 12345678950 SOYADI YILDIZ", false, false},
        {"Soyadı / Surname ERIKSSON<<", false, false},
        {"<<<<", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LooksLikeZoneLine(QString::fromUtf8(c.text)), c.zone) << c.text;
        EXPECT_EQ(LooksLikeZoneBody(QString::fromUtf8(c.text)), c.body) << c.text;
    }
}

TEST(ZoneLineLength, ByLineCountAndWidth) {
    EXPECT_EQ(ZoneLineLength(3, 31), 30);
    EXPECT_EQ(ZoneLineLength(2, 36.4), 36);
    EXPECT_EQ(ZoneLineLength(2, 43), 44);
    EXPECT_EQ(ZoneLineLength(1, 45), 44);
}

TEST(PlaceOnGrid, LettersLandInTheirPlacesAndFillersFillTheRest) {
    // Pitch 10, first place from 100. "K" at place 3 has a lower confidence than "X" in the same place.
    const std::vector<ZoneSymbol> symbols{{QLatin1Char('P'), 101, 109, 90}, {QLatin1Char('<'), 111, 119, 90},
                                          {QLatin1Char('U'), 121, 129, 90}, {QLatin1Char('K'), 131, 139, 40},
                                          {QLatin1Char('X'), 132, 138, 80}, {QLatin1Char('9'), 171, 178, 90},
                                          {QLatin1Char('7'), 400, 410, 90}};
    EXPECT_EQ(PlaceOnGrid(symbols, 100, 10, 10), QStringLiteral("P<UX<<<9<<"));
}

TEST(EstimatePitch, FromNeighbouringLettersOnly) {
    std::vector<ZoneSymbol> symbols;
    for (int i = 0; i < 8; ++i)
        symbols.push_back({QLatin1Char('A'), 100 + 30 * i, 120 + 30 * i, 90});
    symbols.push_back({QLatin1Char('<'), 400, 405, 90}); // meaningless box in a filler run
    EXPECT_DOUBLE_EQ(EstimatePitch(symbols), 30.0);
    EXPECT_EQ(EstimatePitch({{QLatin1Char('A'), 0, 10, 90}}), 0.0);
}

TEST(FitZoneText, GrowsAndShrinksTheLongestFillerRun) {
    EXPECT_EQ(FitZoneText(QStringLiteral("P<UTOERIKSSON<<ANNA<MARIA<<< <<< <<<"), 44), kTd3Line1);
    EXPECT_EQ(FitZoneText(QStringLiteral("P<UTOERIKSSON<<ANNA<MARIA") + QString(25, QLatin1Char('<')), 44),
              kTd3Line1);
    EXPECT_EQ(FitZoneText(QStringLiteral("AB«CD"), 6), QStringLiteral("AB<<CD"));
}

TEST(RepairZoneLine, LookAlikesByPlaceAndCheckDigit) {
    struct Case {
        const char* read;
        int line, lines;
        const char* expected;
    } cases[] = {
        // Letter O in the nationality stays, digit-only places turn O into 0 and Z into 2.
        {"L898902C36UTO74O8122F12041597E184226B<<<<<10", 1, 2,
         "L898902C36UTO7408122F1204159ZE184226B<<<<<10"},
        // Digits in the names become letters.
        {"P<UT0ER1KSSON<<ANNA<MAR1A<<<<<<<<<<<<<<<<<<<", 0, 2,
         "P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<"},
        // The document number may hold both; its check digit picks "C" over "0" ... and "8" over "B".
        {"L8989O2C36UTO7408122F1204159ZE184226B<<<<<10", 1, 2,
         "L898902C36UTO7408122F1204159ZE184226B<<<<<10"},
        {"LB98902C36UTO7408122F1204159ZE184226B<<<<<10", 1, 2,
         "L898902C36UTO7408122F1204159ZE184226B<<<<<10"},
        // A date whose check digit fails takes the one rarer misreading that mends it.
        {"L898902C36UTO1408122F1204159ZE184226B<<<<<10", 1, 2,
         "L898902C36UTO7408122F1204159ZE184226B<<<<<10"},
        {"P<GBRDO5E543609<<<<<<<<<<<<<<<", 0, 3, "P<GBRD95E543609<<<<<<<<<<<<<<<"},
        // A date place holding a letter with no look-alike digit gets the digit its check digit asks for.
        {"L898902C36UTOR408122F1204159ZE184226B<<<<<10", 1, 2,
         "L898902C36UTO7408122F1204159ZE184226B<<<<<10"},
        // Three-line zone: the number on the first line, dates on the second.
        {"I<UTOD23I458907<<<<<<<<<<<<<<<", 0, 3, "I<UTOD231458907<<<<<<<<<<<<<<<"},
        {"74O8I22F12O4I59UTO<<<<<<<<<<<6", 1, 3, "7408122F1204159UTO<<<<<<<<<<<6"},
        {"ER1KSSON«<ANNA<MAR1A<<<<<<<<<<", 2, 3, "ERIKSSON<<ANNA<MARIA<<<<<<<<<<"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RepairZoneLine(QString::fromUtf8(c.read), c.line, c.lines), QString::fromUtf8(c.expected))
            << c.read;

    // A digit in a name place takes the letter the text model read there; without one, its look-alike.
    const QString zoneModel = QStringLiteral("P<UTOKAY8<<K8REN<<<<<<<<<<<<<<<<<<<<<<<<<<<<");
    EXPECT_EQ(RepairZoneLine(zoneModel, 0, 2, QStringLiteral("P<UTOKAYA<<KAREN<<<<<<<<<<<<<<<<<<<<<<<<<<<<")),
              QStringLiteral("P<UTOKAYA<<KAREN<<<<<<<<<<<<<<<<<<<<<<<<<<<<"));
    EXPECT_EQ(RepairZoneLine(zoneModel, 0, 2, QStringLiteral("P<UTOKAY<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<")),
              QStringLiteral("P<UTOKAYB<<KBREN<<<<<<<<<<<<<<<<<<<<<<<<<<<<"));
}

TEST(LooksLikeFiller, TellsTheFillerFromEveryOtherCharacterOfAPrintedZone) {
    // The committed passport page: OCR-B at ten characters per inch, 300 dpi, zone lines at known places.
    const QImage page = QImage(QStringLiteral(VIZOR_SOURCE_DIR "/tests/fixtures/images/passport_td3.png"))
                            .convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(page.isNull());
    const double left = (20 + (738 - 660) / 2.0) * 2; // pixels: margin plus the centred zone
    const int baselines[2] = {(20 + 520 - 18 - 27) * 2, (20 + 520 - 18) * 2};
    const QString lines[2] = {kTd3Line1, kTd3Line2};
    for (int l = 0; l < 2; ++l) {
        for (int i = 0; i < 44; ++i) {
            const QRect cell(static_cast<int>(left + i * 30 + 2), baselines[l] - 34, 26, 40);
            EXPECT_EQ(LooksLikeFiller(page, cell), lines[l][i] == QLatin1Char('<'))
                << "line " << l + 1 << " place " << i << " '" << lines[l][i].toLatin1() << "'";
        }
    }
}

} // namespace

namespace {

TEST(LevellingAngle, FindsTheTurnThatLevelsAZone) {
    const QImage page = QImage(QStringLiteral(VIZOR_SOURCE_DIR "/tests/fixtures/images/passport_td3.png"))
                            .convertToFormat(QImage::Format_Grayscale8);
    const QImage band = page.copy(100, 920, 1400, 150);
    EXPECT_NEAR(LevellingAngle(band), 0.0, 0.15);
    for (double degrees : {-1.5, 0.8, 2.0}) {
        QImage turned(band.size(), QImage::Format_Grayscale8);
        turned.fill(255);
        QPainter p(&turned);
        p.translate(band.width() / 2.0, band.height() / 2.0);
        p.rotate(degrees);
        p.translate(-band.width() / 2.0, -band.height() / 2.0);
        p.drawImage(0, 0, band);
        p.end();
        EXPECT_NEAR(LevellingAngle(turned), -degrees, 0.25) << degrees;
    }
}

} // namespace
