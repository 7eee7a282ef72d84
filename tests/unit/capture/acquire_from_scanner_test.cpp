/*
 * Tests AcquireFromScanner against a FakeScanner, with the chosen scanner and resolution written
 * as settings into a temporary home and every prompt captured by a RecordingPrompter. Each test
 * fills the fake's sources, resolutions and page, calls configure to write the settings, then
 * acquires into the Work slot. It then checks what the fake was asked for, what was shown, the
 * desk state and the slot's image. configure must run before acquire, because the settings are
 * read from the written file.
 */
#include "capture/acquire_from_scanner.h"
#include "core/eexception.h"
#include "fake_scanner.h"
#include "recording_prompter.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace {

const QString kName = QStringLiteral("Acme Scan 9000");

class AcquireFromScannerTest : public ::testing::Test {
protected:
    // Rewrites the whole settings file on every call, so a later call within one test replaces the
    // earlier scanner and resolution.
    void configure(const QString& scanner, const QString& resolution = QStringLiteral("300")) {
        home_.write(QStringLiteral("Vizor.Ini"), QStringLiteral("[Common]\nDefault Scanner=%1\n[Scanner]\n"
                                                                "Default Resolution=%2\n")
                                                     .arg(scanner, resolution)
                                                     .toUtf8());
    }
    bool acquire() {
        // The settings-window callback only counts its calls; the blocking runner and progress
        // callback are left empty here, so this path must work without them.
        ScannerIntake intake{scanner_, settings_, state_, prompter_, [this] { ++settingsWindowOpened_; },
                             {},       {}};
        return AcquireFromScanner(slots_, ImageSlot::Work, intake);
    }
    static QImage whiteFramedPortrait() {
        // 40 × 60 with a 5-pixel white frame around grey content, and a dark top-left mark.
        QImage image(40, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int y = 5; y < 55; ++y) {
            for (int x = 5; x < 35; ++x) {
                image.setPixel(x, y, qRgb(120, 120, 120));
            }
        }
        // A single black pixel at the content's top-left corner lets a test see where that corner
        // ends up after cropping and turning.
        image.setPixel(5, 5, qRgb(0, 0, 0));
        return image;
    }

    TempHome home_;
    Settings settings_{home_.path()};
    DeskState state_;
    RecordingPrompter prompter_;
    FakeScanner scanner_;
    ImageSlots slots_;
    int settingsWindowOpened_ = 0;
};

TEST_F(AcquireFromScannerTest, NoScannerConfiguredAsksForOneAndFails) {
    // An empty scanner name: the test expects two status lines and a message, the settings window
    // opened once, and no device opened.
    configure(QString());
    EXPECT_FALSE(acquire());
    EXPECT_EQ(prompter_.shown, (QStringList{QStringLiteral("status: Kimlik Taranıyor..."),
                                            QStringLiteral("status: Lütfen Önce Tarayıcıyı Seçiniz"),
                                            QStringLiteral("message: Lütfen Önce Tarayıcıyı Seçiniz")}));
    EXPECT_EQ(settingsWindowOpened_, 1);
    EXPECT_TRUE(scanner_.opened.isEmpty());
}

TEST_F(AcquireFromScannerTest, NoSourceAtAllRaises) {
    // With a configured name but an empty source list, the acquisition raises an EException
    // instead of returning false.
    configure(kName);
    try {
        acquire();
        FAIL() << "no error";
    } catch (const EException& error) {
        EXPECT_EQ(error.text(), QStringLiteral("Bağlı Tarayıcı Bulunamadı!"));
    }
}

TEST_F(AcquireFromScannerTest, NameMustMatchExactlyAndTheLastMatchWins) {
    // Two sources carry the exact configured name; the test expects the later one, dev:c, to be
    // opened, and the upper-case variant not to count as a match.
    scanner_.sourceList = {{kName, QStringLiteral("dev:a")},
                           {QStringLiteral("Other"), QStringLiteral("dev:b")},
                           {kName, QStringLiteral("dev:c")},
                           {kName.toUpper(), QStringLiteral("dev:d")}};
    scanner_.page = whiteFramedPortrait();
    configure(kName);
    EXPECT_TRUE(acquire());
    EXPECT_EQ(scanner_.opened, QStringList{QStringLiteral("dev:c")});
    EXPECT_EQ(state_.scannerName, kName);

    // The lower-case name matches no source, so acquisition fails with a message naming it and no
    // second device is opened.
    configure(QStringLiteral("acme scan 9000"));
    prompter_.shown.clear();
    EXPECT_FALSE(acquire());
    EXPECT_EQ(prompter_.shown.last(),
              QStringLiteral("message: acme scan 9000 Adlı Tarayıcı Yüklü Değil ! Lütfen Önce Yükleyiniz."));
    EXPECT_EQ(scanner_.opened.size(), 1);
}

TEST_F(AcquireFromScannerTest, ResolutionFromTheDeviceListBecomesTheWorkingResolution) {
    scanner_.sourceList = {{kName, QStringLiteral("dev:a")}};
    scanner_.page = whiteFramedPortrait();
    struct Case {
        std::vector<int> offered;
        QString configured;
        int expected;
    };
    // Expected outcomes: with offered resolutions, 300 is kept, 400 rises to 600 and 1200 falls to
    // the top value 600; with none offered, 400 is used as configured, 0 becomes 150 and
    // unreadable text becomes 300.
    const Case cases[] = {
        {{100, 200, 300, 600}, QStringLiteral("300"), 300},
        {{100, 200, 300, 600}, QStringLiteral("400"), 600},
        {{100, 200, 300, 600}, QStringLiteral("1200"), 600},
        {{}, QStringLiteral("400"), 400},
        {{}, QStringLiteral("0"), 150},
        {{}, QStringLiteral("fine"), 300},
    };
    for (const Case& c : cases) {
        scanner_.resolutions = c.offered;
        scanner_.resolutionsSet.clear();
        configure(kName, c.configured);
        // Resetting to -1 makes sure each case writes its own working resolution instead of
        // passing on the previous one.
        state_.workingResolution = -1;
        EXPECT_TRUE(acquire());
        EXPECT_EQ(scanner_.resolutionsSet, std::vector<int>{c.expected}) << c.configured.toStdString();
        EXPECT_EQ(state_.workingResolution, c.expected) << c.configured.toStdString();
    }
    // One border-detection and deskew request per acquisition, six cases in all.
    EXPECT_EQ(scanner_.borderRequests, 6);
}

TEST_F(AcquireFromScannerTest, PageIsCutToItsContentAndGivenAQuarterTurn) {
    scanner_.sourceList = {{kName, QStringLiteral("dev:a")}};
    scanner_.page = whiteFramedPortrait();
    configure(kName);
    ASSERT_TRUE(acquire());
    const QImage intake = slots_.image(ImageSlot::Work);
    // 30 × 50 of content, turned to lie on its side; the mark from the top-left is now bottom-left.
    ASSERT_EQ(intake.size(), QSize(50, 30));
    EXPECT_EQ(intake.pixel(0, 29), qRgb(0, 0, 0));

    // A null page makes the acquisition fail, and the Work slot must still hold the picture from
    // the first acquisition.
    scanner_.page = QImage();
    EXPECT_FALSE(acquire());
    EXPECT_EQ(slots_.image(ImageSlot::Work), intake);
}

TEST_F(AcquireFromScannerTest, DeviceStepsRunThroughTheBlockingRunner) {
    scanner_.sourceList = {{kName, QStringLiteral("dev:a")}};
    scanner_.page = whiteFramedPortrait();
    configure(kName);
    int steps = 0;
    std::vector<int> progress;
    ScannerIntake intake{scanner_,
                         settings_,
                         state_,
                         prompter_,
                         {},
                         [&](const std::function<void()>& step) {
                             ++steps;
                             step();
                         },
                         [&](int percent) { progress.push_back(percent); }};
    EXPECT_TRUE(AcquireFromScanner(slots_, ImageSlot::Work, intake));
    // Three device steps go through the runner, and the fake's single report of 100 is the only
    // progress value passed on.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(progress, std::vector<int>{100});
}

} // namespace
