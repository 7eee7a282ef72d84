/*
 * Checks that PageSlant measures a skew of 5, -12 or 19 degrees on rendered passport and card
 * pages as its negative, within 0.6 degrees, and gives exactly zero for upright, half-degree
 * skewed or quarter-turned pages.
 */
#include "documents.h"
#include "ocr/page_slant.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

TEST(PageSlant, LevelsPagesLyingAskewAndLeavesTheOthers) {
    int argc = 1;
    char name[] = "page_slant_test";
    char* argv[] = {name};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const RenderedDocument passport = RenderPassport(SamplePerson(1001), 300);
    const RenderedDocument card = RenderCardFront(SampleCardFront(1001), 200);
    for (double degrees : {5.0, -12.0, 19.0}) {
        EXPECT_NEAR(PageSlant(SkewPage(passport.image, degrees), 300), -degrees, 0.6) << degrees;
        EXPECT_NEAR(PageSlant(SkewPage(card.image, degrees), 200), -degrees, 0.6) << degrees;
    }
    EXPECT_EQ(PageSlant(passport.image, 300), 0.0);
    // A half-degree skew still comes back as exactly 0.0, not as about -0.5.
    EXPECT_EQ(PageSlant(SkewPage(passport.image, 0.5), 300), 0.0);
    EXPECT_EQ(PageSlant(TurnPage(passport.image, 1), 300), 0.0);
    EXPECT_EQ(PageSlant(TurnPage(card.image, 3), 200), 0.0);
}

} // namespace
