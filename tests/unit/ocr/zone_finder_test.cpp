/*
 * Tests finding and reading a zone from the page image alone. ZoneByLook takes the first zone
 * FindZones reports, levels its band with LevelledZoneBand, reads its cells for the found line
 * count and decodes them. Each test compares the result with the lines the renderer put on the
 * page: under overprints and pen marks, at 90 dpi, on the French card and on visas of both sizes.
 * Pages without a zone must give no zone at all.
 */
#include "documents.h"
#include "ocr/zone_cells.h"
#include "ocr/zone_decoder.h"
#include "ocr/zone_finder.h"
#include "qt_print.h"
#include "support/offscreen_gui_suite.h"
#include "zone_conditions.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

class ZoneFinder : public OffscreenGuiSuite {};

// The first zone the page's look gives, read cell by cell from its band: no text model is asked.
QStringList ZoneByLook(const QImage& page, FoundZone* found = nullptr) {
    const std::vector<FoundZone> zones = FindZones(page);
    // No zone gives an empty list, and found is then left untouched.
    if (zones.empty())
        return {};
    if (found)
        *found = zones.front();
    QTransform toBand;
    const QImage band = LevelledZoneBand(page, zones.front(), 16, &toBand);
    const ZoneCellReading reading = ZoneReadingOf(ReadZoneCells(band, zones.front().lines));
    return DecodeZone(reading.lines, reading.seconds);
}

MrzPerson Person() {
    MrzPerson p = IcaoSpecimen();
    p.expiry = QStringLiteral("310415");
    return p;
}

TEST_F(ZoneFinder, FindsZonesUnderAnOverprintAndPenMarks) {
    // The seed varies the passport rendering, the card person and the marks laid over each page.
    for (unsigned seed : {1u, 2u}) {
        const RenderedDocument passport = RenderPassport(Person(), 300, static_cast<int>(seed));
        const RenderedDocument card = RenderTd1Card(AsTurkishIdCard(Person(), seed), 300, 1);
        EXPECT_EQ(ZoneByLook(Overprint(passport.image, seed)), passport.zoneLines)
            << "passport, seed " << seed;
        EXPECT_EQ(ZoneByLook(Overprint(card.image, seed)), card.zoneLines) << "card, seed " << seed;
        EXPECT_EQ(ZoneByLook(AnnotateBesideZone(card.image, seed)), card.zoneLines) << "marks, seed " << seed;
    }
}

TEST_F(ZoneFinder, ReadsASmallZoneEnlarged) {
    // 90 dpi: zone characters 9 px apart, capitals about 8 px high, on a card 300 px wide.
    const RenderedDocument card = RenderTd1Card(AsForeignIdCard(Person(), 3), 90, 0);
    FoundZone found;
    EXPECT_EQ(ZoneByLook(card.image, &found), card.zoneLines);
    // A TD1 zone has three lines, and the found pitch must lie within 1 of 9 pixels.
    EXPECT_EQ(found.lines, 3);
    EXPECT_NEAR(found.pitch, 9, 1);
}

TEST_F(ZoneFinder, ReadsTheFrenchCardByItsOwnLayout) {
    const MrzPerson person = AsFrenchIdCard(Person(), 4);
    const RenderedDocument card = RenderFrenchIdCard(person, 300, 0);
    const QStringList zone = ZoneByLook(JpegRoundTrip(card.image, 60));
    EXPECT_EQ(zone, card.zoneLines);
    EXPECT_EQ(ZoneFormatOf(zone), ZoneFormat::FrenchId);
    // Every check digit the zone's format has must hold.
    EXPECT_EQ(ZoneChecksHeld(zone), ZoneCheckCount(zone));
}

TEST_F(ZoneFinder, ReadsVisasOfBothSizes) {
    for (const bool mrvB : {false, true}) {
        const RenderedDocument visa = RenderVisaPage(AsVisa(Person(), 7), mrvB, 300, 1);
        const QStringList zone = ZoneByLook(visa.image);
        EXPECT_EQ(zone, visa.zoneLines);
        // mrvB false renders the larger visa, read as MrvA; true renders the smaller one, read as
        // MrvB.
        EXPECT_EQ(ZoneFormatOf(zone), mrvB ? ZoneFormat::MrvB : ZoneFormat::MrvA);
    }
}

TEST_F(ZoneFinder, FindsNothingOnPagesWithoutAZone) {
    const CardFront front = SampleCardFront(5);
    EXPECT_TRUE(FindZones(RenderCardFront(front, 300, 2).image).empty());
    // A table page at 200 dpi with short capitalised words must not be taken for a zone.
    EXPECT_TRUE(
        FindZones(RenderTablePage({{"AD", "SOYAD", "ODA"}, {"MEHMET", "YILMAZ", "101"}}, 200).image).empty());
}

} // namespace
