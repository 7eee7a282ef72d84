#include "config/app_settings.h"
#include "config/settings.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr int kMaxInt = std::numeric_limits<int>::max();

// Found by the settings file fuzzer: a resolution of 1 with a band near the int limit was converted
// out of range (undefined behaviour) while the start-up read the bands.
TEST(ReferenceBands, StayWithinRangeForAnyNumbersInTheSettingsFile) {
    EXPECT_EQ(ScaleBand(20, -150), 20); // no resolution: 300
    EXPECT_EQ(ScaleBand(kMaxInt, 1), kMaxInt);
    EXPECT_EQ(ScaleBand(-2000000000, 2), std::numeric_limits<int>::min());

    TempHome home;
    home.write(QStringLiteral("Vizor.Ini"), "[Aktarim]\nNufus Cuzdani OnRef Alani YMAX=2147483647\n"
                                            "[Scanner]\nDefault Resolution=1\n");
    Settings settings(home.path());
    AppSettings values;
    AppSettingsReader(settings, values).readReferenceBands();
    EXPECT_EQ(values.frontBandTop, 6000);
    EXPECT_EQ(values.frontBandBottom, kMaxInt);
}

} // namespace
