#include "config/app_settings.h"
#include "config/settings.h"
#include "core/eexception.h"
#include "core/image_slots.h"
#include "core/prompter.h"
#include "core/reading_form.h"
#include "reading/card_templates.h"
#include "reading/reading_driver.h"
#include "session/reading_desk.h"
#include "session/scan_screen.h"
#include "session/scan_session.h"
#include "support/temp_home.h"
#include "transfer/record_transfer.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// Everything around the scan session, without a window, a scanner or an engine: what it was asked
// is counted, the "record" is saved by counting.
class Surroundings : public Prompter, public ReadingHost, public ScanScreen, public RecordTransfer {
public:
    explicit Surroundings(ImageSlots& slots, ReadingForm& form) : slots_(slots), form_(form) {}

    void ShowStatus(const QString&) override {}
    bool Confirm(const QString&) override { return false; }
    void ShowMessage(const QString&) override {}
    void ShowError(const QString& text) override { errors << text; }

    PagePose RecognizePage(const QString&, Words&, QString&) override { return {}; }
    std::optional<QString> AskDocumentType(const QStringList&) override { return std::nullopt; }
    QString RecognizeAreaText(const QString&) override { return {}; }
    void ClearReadingForm() override {
        ++clears;
        form_.clear();
    }
    void SaveRecord() override { saved << form_.text(QStringLiteral("EDIT_BELGETIPI")); }
    void FitSideViews() override {}

    bool AcquireFromScanner() override {
        ++scans;
        if (duringScan) {
            std::exchange(duringScan, {})();
        }
        slots_.setImage(ImageSlot::Work, QImage(40, 30, QImage::Format_RGB32));
        return true;
    }
    std::optional<QString> ChoosePicture() override { return std::nullopt; }
    void BringToFront() override {}
    void Minimise() override { ++minimised; }
    void TransferRecord() override { ++transfers; }

    QStringList errors;
    QStringList saved;
    int clears = 0;
    int scans = 0;
    int minimised = 0;
    int transfers = 0;
    std::function<void()> duringScan;

private:
    ImageSlots& slots_;
    ReadingForm& form_;
};

class ScanSessionTest : public testing::Test {
protected:
    ScanSessionTest() {
        values.archiveFolder = home.file(QStringLiteral("Archive/"));
        QDir().mkpath(values.archiveFolder);
        desk = BuildReadingDesk(
            ReadingDeskParts{form, slots, settings, values, templates, around, around, around, around});
        session().setSaveOnly(true);
        QObject::connect(&session(), &ScanSession::stateChanged, [this](AppState s) { states.push_back(s); });
    }
    ScanSession& session() { return *desk->session; }

    TempHome home;
    Settings settings{home.path()};
    AppSettings values;
    CardTemplates templates = BuildCardTemplates();
    ReadingForm form;
    ImageSlots slots;
    Surroundings around{slots, form};
    std::unique_ptr<ReadingDesk> desk;
    std::vector<AppState> states;
};

TEST_F(ScanSessionTest, StoringOnlyKeepsThePageOnTheOpenSideAndFollowsTheStates) {
    session().requestScan(QString());
    EXPECT_EQ(around.scans, 1);
    EXPECT_EQ(around.clears, 1) << "a front side starts a new record";
    EXPECT_EQ(around.saved, QStringList{QStringLiteral("Sadece Kaydet !")});
    EXPECT_TRUE(form.text(QStringLiteral("EDIT_ONYUZ")).startsWith(values.archiveFolder));
    EXPECT_FALSE(slots.isEmpty(ImageSlot::Front));
    EXPECT_EQ(states, (std::vector<AppState>{AppState::Scanning, AppState::Saving, AppState::Ready}));

    form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("AYŞE"));
    form.setActiveSide(FormSide::Back);
    session().requestScan(QString());
    EXPECT_EQ(around.clears, 1) << "a back side joins the form on screen";
    EXPECT_EQ(form.text(QStringLiteral("EDIT_ADI")), QStringLiteral("AYŞE"));
    EXPECT_FALSE(form.text(QStringLiteral("EDIT_ARKAYUZ")).isEmpty());
    EXPECT_FALSE(slots.isEmpty(ImageSlot::Back));
}

TEST_F(ScanSessionTest, AMissingPictureIsAnErrorAndACancelledChooserNothing) {
    QString reported;
    session().requestScan(home.file(QStringLiteral("yok.png")),
                          [&](const QString& error) { reported = error; });
    EXPECT_TRUE(reported.contains(home.file(QStringLiteral("yok.png"))));
    EXPECT_EQ(around.errors, QStringList{reported});
    EXPECT_TRUE(around.saved.isEmpty());

    session().setPictureFromFile(true);
    session().requestScan(QString(), [&](const QString& error) { reported = error; });
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_TRUE(around.saved.isEmpty());
    EXPECT_EQ(around.scans, 0);
    EXPECT_EQ(session().state(), AppState::Ready);
}

// A request made while a scan runs (a hotkey or a second start from inside a dialog's event loop)
// waits for it; the hotkey hands listed document types on once and minimises.
TEST_F(ScanSessionTest, RequestsDuringAScanWaitAndTheHotkeyHandsListedTypesOn) {
    values.autoTransferTypes = QStringLiteral("PASAPORT,Sadece Kaydet !");
    QStringList order;
    QObject::connect(&session(), &ScanSession::scanCommandStarted, [&] { order << QStringLiteral("start"); });
    QObject::connect(&session(), &ScanSession::scanCommandFinished, [&] { order << QStringLiteral("end"); });
    around.duringScan = [this] { session().hotkeyPressed(); };
    session().requestScan(QString());
    EXPECT_EQ(order, (QStringList{"start", "end", "start", "end"}));
    EXPECT_EQ(around.scans, 2);
    EXPECT_EQ(around.transfers, 1);
    EXPECT_EQ(around.minimised, 1);

    values.transferAfterScan = true;
    session().hotkeyPressed();
    EXPECT_EQ(around.transfers, 1) << "storing only never transfers, and the hotkey does not again";

    session().beginClosing();
    QString refused;
    session().requestScan(QString(), [&](const QString& error) { refused = error; });
    EXPECT_FALSE(refused.isEmpty());
    EXPECT_EQ(around.scans, 3);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
