#include "capture/acquire_from_scanner.h"
#include "capture/sane_scanner.h"
#include "sane_test_devices.h"
#include "support/temp_home.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// The real driver, with a note of which device the intake opened.
class WatchedSane : public Scanner {
public:
    std::vector<ScanSource> sources() override { return sane_.sources(); }
    std::unique_ptr<ScannerSession> open(const QString& device) override {
        opened << device;
        return sane_.open(device);
    }
    QStringList opened;

private:
    SaneScanner sane_;
};

class SaneScannerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UseSaneTestDevices(); }

    ScanOutcome acquire(const QString& name, const QString& resolution) {
        home_.write(QStringLiteral("Vizor.Ini"),
                    QStringLiteral("[Common]\nDefault Scanner=%1\n[Scanner]\nDefault Resolution=%2\n")
                        .arg(name, resolution)
                        .toUtf8());
        ScannerIntake intake{scanner_, settings_, state_, {}, [this](int p) { progress_.push_back(p); }};
        return AcquireFromScanner(slots_, ImageSlot::Work, intake);
    }

    TempHome home_;
    Settings settings_{home_.path()};
    DeskState state_;
    WatchedSane scanner_;
    ImageSlots slots_;
    std::vector<int> progress_;
};

TEST_F(SaneScannerTest, TestDriverListsTwoSourcesUnderOneReadableName) {
    SaneScanner sane;
    const std::vector<ScanSource> sources = sane.sources();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0].name, kSaneTestDeviceName);
    EXPECT_EQ(sources[1].name, kSaneTestDeviceName);
    EXPECT_EQ(sources[0].device, QStringLiteral("test:0"));
    EXPECT_EQ(sources[1].device, QStringLiteral("test:1"));

    // A range of 1..1200 dpi in steps of one is offered as the customary values.
    const std::vector<int> offered = sane.open(QStringLiteral("test:0"))->xResolutions();
    EXPECT_EQ(offered.front(), 1);
    EXPECT_EQ(offered.back(), 1200);
    EXPECT_NE(std::find(offered.begin(), offered.end(), 300), offered.end());
}

TEST_F(SaneScannerTest, RealAcquisitionLandsInTheIntakeViewAtTheChosenResolution) {
    for (const auto& [configured, chosen] :
         {std::pair{QStringLiteral("300"), 300}, {QStringLiteral("160"), 200}}) {
        progress_.clear();
        ASSERT_TRUE(acquire(kSaneTestDeviceName, configured).scanned());
        EXPECT_EQ(state_.workingResolution, chosen);
        const QImage page = slots_.image(ImageSlot::Work);
        // 80 × 50 mm, a quarter turn later 50 mm wide and 80 mm high.
        EXPECT_NEAR(page.width(), 50 / 25.4 * chosen, 1.5);
        EXPECT_NEAR(page.height(), 80 / 25.4 * chosen, 1.5);
        EXPECT_NEAR(page.dotsPerMeterX() * 0.0254, chosen, 0.5);
        ASSERT_FALSE(progress_.empty());
        EXPECT_EQ(progress_.back(), 100);
        EXPECT_TRUE(std::is_sorted(progress_.begin(), progress_.end()));
    }
}

TEST_F(SaneScannerTest, OfTwoSourcesWithTheConfiguredNameTheLaterIsUsed) {
    ASSERT_TRUE(acquire(kSaneTestDeviceName, QStringLiteral("100")).scanned());
    EXPECT_EQ(scanner_.opened, QStringList{QStringLiteral("test:1")});
}

TEST_F(SaneScannerTest, NameDifferingOnlyInLetterCaseIsNotInstalled) {
    const ScanOutcome outcome = acquire(kSaneTestDeviceName.toLower(), QStringLiteral("100"));
    EXPECT_EQ(outcome.end, ScanEnd::ScannerNotInstalled);
    EXPECT_TRUE(scanner_.opened.isEmpty());
    EXPECT_EQ(outcome.message, kSaneTestDeviceName.toLower() +
                                   QStringLiteral(" Adlı Tarayıcı Yüklü Değil ! Lütfen Önce Yükleyiniz."));
    EXPECT_TRUE(slots_.isEmpty(ImageSlot::Work));
}

// A scan whose token is raised while the driver delivers the page stops at the next read and gives no
// page; the device is cancelled and the next scan on it delivers a whole page.
TEST_F(SaneScannerTest, AScanCancelledHalfWayGivesNoPageAndTheDeviceScansAgain) {
#if defined(__SANITIZE_THREAD__)
    // SANE's test backend ends its reader thread with pthread_cancel, which can stop the thread inside
    // ThreadSanitizer's own bookkeeping of a call; that run cannot tell this from a fault, the
    // AddressSanitizer run covers the cancellation.
    GTEST_SKIP() << "a cancelled SANE reader thread under ThreadSanitizer";
#endif
    SaneScanner sane;
    const std::unique_ptr<ScannerSession> device = sane.open(QStringLiteral("test:0"));
    device->setResolution(300);
    const CancelToken cancel;
    std::vector<int> progress;
    const QImage cancelled = device->acquire(
        [&](int percent) {
            progress.push_back(percent);
            cancel.cancel();
        },
        cancel);
    EXPECT_TRUE(cancelled.isNull());
    ASSERT_EQ(progress.size(), 1u) << "the scan went on after its token was raised";
    EXPECT_LT(progress.front(), 100);

    const QImage whole = device->acquire({}, CancelToken());
    EXPECT_NEAR(whole.width(), 80 / 25.4 * 300, 1.5);
    EXPECT_NEAR(whole.height(), 50 / 25.4 * 300, 1.5);
}

} // namespace
