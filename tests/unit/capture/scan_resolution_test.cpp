#include "capture/scan_resolution.h"

#include <gtest/gtest.h>

namespace {

struct ResolutionCase {
    std::vector<int> offered;
    int wished;
    int expected;
};

TEST(ScanResolution, FirstOfferedAtLeastTheWishElseTheLastElseTheWish) {
    const std::vector<int> common = {100, 200, 300, 600};
    const ResolutionCase cases[] = {
        {common, 300, 300},
        {common, 400, 600},
        {common, 1200, 600},
        {common, 50, 100},
        {common, 0, 100},
        // The device's order counts, not the size: the first that is large enough wins.
        {{600, 300, 1200}, 250, 600},
        {{}, 300, 300},
        {{}, 1200, 1200},
        {{}, 0, 150},
        // A device whose only value is zero still scans at something.
        {{0}, 0, 150},
    };
    for (const ResolutionCase& c : cases) {
        EXPECT_EQ(ChooseScanResolution(c.offered, c.wished), c.expected)
            << "wished " << c.wished << " from " << ::testing::PrintToString(c.offered);
    }
}

TEST(ScanResolution, RangeBecomesItsStepsWhenFewOtherwiseCustomaryValues) {
    EXPECT_EQ(ResolutionsOfRange(100, 300, 100), (std::vector<int>{100, 200, 300}));
    EXPECT_EQ(ResolutionsOfRange(75, 600, 0).front(), 75);
    // The test driver offers 1..1200 in steps of one: one value per customary resolution.
    const std::vector<int> wide = ResolutionsOfRange(1, 1200, 1);
    EXPECT_EQ(wide, (std::vector<int>{1, 50, 75, 100, 150, 200, 240, 300, 400, 600, 800, 1200}));
    // Only values that fall on a step.
    EXPECT_EQ(ResolutionsOfRange(50, 2400, 50),
              (std::vector<int>{50, 100, 150, 200, 300, 400, 600, 800, 1200, 2400}));
    EXPECT_TRUE(ResolutionsOfRange(300, 100, 1).empty());
    EXPECT_EQ(ChooseScanResolution(wide, 300), 300);
}

} // namespace
