/*
 * Drives the profile-transfer dialog and the front-office connection dialog through their real
 * widgets, found by object name, and checks what they show, store and report. The fixture loads
 * the front-office schema into the shared Postgres test server, opens the dialog on that database
 * and waits until the window is exposed, so mouse clicks land on laid-out cells. Messages, errors
 * and answers to questions go through a scripted prompter, and the dialog's two callbacks read the
 * fixture's identity and bump its counter. Setting VIZOR_SCREENSHOT_DIR makes the tests save
 * window grabs there.
 */
#include "config/app_settings.h"
#include "front_office_fixture.h"
#include "transfer/front_office_connection.h"
#include "transfer/reservation_list_model.h"
#include "ui/front_office_commands.h"
#include "ui/profile_transfer_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class ProfileTransferWindow : public testing::Test {
protected:
    void SetUp() override {
        // A fatal assert here skips the test body when the shared server failed to start, instead
        // of failing later inside the dialog.
        ASSERT_TRUE(PostgresServer::instance().failure().isEmpty());
        // Runs before the database object and the dialog are built, because the dialog lists
        // reservations as soon as it opens.
        RunOnTestServer(kFrontOfficeSchema);
        database =
            std::make_unique<FrontOfficeDatabase>(PostgresServer::instance().adoConnectionString(),
                                                  folder.path, folder.path + QStringLiteral("secret.key"));
        // Captures this, not a copy: the dialog gets whatever identity holds at the moment it
        // asks, so a test can replace it after SetUp, as the refusal test does.
        actions.identity = [this] { return identity; };
        // Lets a test see how many times the dialog reported a written profile.
        actions.countTransfer = [this] { ++counted; };
        window = std::make_unique<ProfileTransferDialog>(*database, prompter, ProfileOptions{}, actions);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // A missing child is recorded as a non-fatal failure that names it, and nullptr comes back.
    template <typename W> W* child(const char* name) const {
        auto* widget = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Reads the text the model gives the table for display; for example, a date column comes back
    // as dd.MM.yyyy.
    QString cell(int row, int column) const {
        return window->model().data(window->model().index(row, column), Qt::DisplayRole).toString();
    }
    void screenshot(const QString& name) const {
        // Does nothing unless the variable is set. The file goes straight into that directory
        // under the given name.
        if (const QByteArray dir = qgetenv("VIZOR_SCREENSHOT_DIR"); !dir.isEmpty()) {
            window->grab().save(QString::fromLocal8Bit(dir) + u'/' + name);
        }
    }

    // Members are destroyed in reverse order, so window goes before database and prompter, which
    // it was given at construction.
    ProgramFolder folder;
    std::unique_ptr<FrontOfficeDatabase> database;
    ScriptedPrompter prompter;
    ProfileTransferDialog::Actions actions;
    std::unique_ptr<ProfileTransferDialog> window;
    GuestRecord identity = IdentityRecord({{"ADI", "AHMET"},
                                           {"SOYADI", "YILMAZ"},
                                           {"TCNO", "12345678950"},
                                           {"NKO_IL", "ANKARA"},
                                           {"NKO_ILCE", "ÇANKAYA"}});
    int counted = 0;
};

TEST_F(ProfileTransferWindow, OpensOnTodaysReservedArrivalsAndSearchesAsTyped) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Profile Aktar"));
    // The dialog opens on today's arrival date with status R preselected, and four reservations
    // match.
    EXPECT_EQ(child<QDateEdit>("GelisD")->date(), QDate::currentDate());
    EXPECT_EQ(child<QComboBox>("EDURUMU")->currentText(), QStringLiteral("R"));
    ASSERT_EQ(window->model().rowCount(), 4);
    EXPECT_EQ(cell(1, ReservationListModel::AD), QStringLiteral("AHMET"));
    EXPECT_EQ(cell(1, ReservationListModel::CITARIHI),
              QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_FALSE(window->model().data(window->model().index(0, 0), Qt::BackgroundRole).isValid());
    EXPECT_EQ(window->model().data(window->model().index(1, 0), Qt::BackgroundRole).value<QColor>(),
              QColor(255, 196, 196));
    screenshot(QStringLiteral("profile-transfer.png"));

    // Enter in the surname edit moves to the first surname that starts with the text; no button fires.
    auto* surname = child<QLineEdit>("ESOYAD");
    surname->setFocus();
    // Lower-case "smi" still lands on SMITH, so the search ignores letter case.
    QTest::keyClicks(surname, QStringLiteral("smi"));
    QTest::keyClick(surname, Qt::Key_Return);
    EXPECT_EQ(cell(window->currentRow(), ReservationListModel::SOYAD), QStringLiteral("SMITH"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->model().rowCount(), 4);

    // "&Listele" filters by the edits.
    child<QPushButton>("SBOku")->click();
    // With "smi" still in the surname edit, listing keeps only the one matching row.
    EXPECT_EQ(window->model().rowCount(), 1);
    surname->clear();
    // An empty status text drops the status filter, which brings in a row of another status.
    child<QComboBox>("EDURUMU")->setCurrentText(QString());
    child<QPushButton>("SBOku")->click();
    EXPECT_EQ(window->model().rowCount(), 5); // with VELİ DEMİR, who is checked in
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(ProfileTransferWindow, AktarWritesTheProfileCountsAndKeepsTheRowAndCheckInFollows) {
    // Clicks the centre of row 1, column 2, so the selection comes from a real press on the view.
    QTest::mouseClick(child<QTableView>("dbg")->viewport(), Qt::LeftButton, {},
                      child<QTableView>("dbg")->visualRect(window->model().index(1, 2)).center());
    ASSERT_EQ(cell(window->currentRow(), ReservationListModel::AD), QStringLiteral("AHMET"));
    // The scripted yes answers the confirmation Aktar asks before writing; the refusal test shows
    // that no question is asked when it refuses.
    prompter.answers = {true};
    child<QPushButton>("SBAktar")->click();
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(u'\n').toStdString();
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Profil Bilgileri Aktarıldı")});
    EXPECT_EQ(counted, 1);
    // The current row stays on AHMET and now carries 1000 in its MID column.
    EXPECT_EQ(cell(window->currentRow(), ReservationListModel::MID), QStringLiteral("1000"));
    screenshot(QStringLiteral("profile-transfer-done.png"));

    // Check-in on the transferred row succeeds. Row 0, selected next, is refused, and that refusal
    // is the only error.
    child<QPushButton>("SBCIn")->click();
    EXPECT_EQ(prompter.messages.last(), QStringLiteral("Oda CheckIn Yapıldı"));
    QTest::mouseClick(child<QTableView>("dbg")->viewport(), Qt::LeftButton, {},
                      child<QTableView>("dbg")->visualRect(window->model().index(0, 2)).center());
    child<QPushButton>("SBCIn")->click();
    EXPECT_EQ(prompter.errors, QStringList{QStringLiteral("Oda Tanımlı Olmadığı İçin CheckIn Yapılamaz !")});
}

TEST_F(ProfileTransferWindow, AktarWithoutAStoredRecordIsRefused) {
    identity = GuestRecord();
    // identity was emptied before the click, so Aktar reports the error without asking its
    // question.
    child<QPushButton>("SBAktar")->click();
    EXPECT_EQ(prompter.errors, QStringList{QStringLiteral("Aktarılacak kimlik kaydı seçilmemiş.")});
    EXPECT_TRUE(prompter.questions.isEmpty());
}

TEST(FrontOfficeConnectionWindow, BuildsTheStringAndStoresItProtected) {
    ProgramFolder folder;
    const QString key = folder.path + QStringLiteral("secret.key");
    // A zero-delay timer on the dialog defers the typing and accept() to the event loop, so they
    // happen while the dialog is open.
    const std::optional<QString> accepted =
        EditFrontOfficeConnection(nullptr, folder.settings, key, [&](FrontOfficeConnectionDialog& dialog) {
            QTimer::singleShot(0, &dialog, [&dialog] {
                // The password holds a semicolon, which the plain string has to quote so that it
                // does not end the Password field.
                for (const auto& [name, text] : {std::pair{"Server", "otel-sql,1433"},
                                                 {"Database", "FO"},
                                                 {"User", "resepsiyon"},
                                                 {"Password", "gizli;1"}}) {
                    QTest::keyClicks(dialog.findChild<QLineEdit*>(QString::fromLatin1(name)),
                                     QString::fromUtf8(text));
                }
                EXPECT_FALSE(dialog.findChild<QLineEdit*>(QStringLiteral("ConnectionString"))
                                 ->text()
                                 .contains(QStringLiteral("gizli")))
                    << "the password shows only masked";
                if (const QByteArray dir = qgetenv("VIZOR_SCREENSHOT_DIR"); !dir.isEmpty()) {
                    dialog.grab().save(QString::fromLocal8Bit(dir) +
                                       QStringLiteral("/front-office-connection.png"));
                }
                dialog.accept();
            });
        });
    const QString stored = folder.read(QStringLiteral("Quorvel Otel"), QStringLiteral("ConnectionStr"));
    // The stored string keeps the plain fields, and the password appears only in protected form
    // after the secretbox: prefix.
    EXPECT_TRUE(stored.startsWith(QStringLiteral("Provider=SQLOLEDB.1;Data Source=otel-sql,1433;Initial "
                                                 "Catalog=FO;User ID=resepsiyon;Password=secretbox:")))
        << stored.toStdString();
    EXPECT_EQ(accepted, stored);
    EXPECT_EQ(
        UnprotectConnectionString(stored, key),
        QStringLiteral("Provider=SQLOLEDB.1;Data Source=otel-sql,1433;Initial Catalog=FO;User ID=resepsiyon;"
                       "Password=\"gizli;1\""));

    // Cancel keeps what was there.
    const std::optional<QString> cancelled =
        EditFrontOfficeConnection(nullptr, folder.settings, key, [](FrontOfficeConnectionDialog& dialog) {
            QTimer::singleShot(0, &dialog, [&dialog] { dialog.reject(); });
        });
    // Rejecting returns nullopt and leaves the stored setting as it was.
    EXPECT_EQ(cancelled, std::nullopt);
    EXPECT_EQ(folder.read(QStringLiteral("Quorvel Otel"), QStringLiteral("ConnectionStr")), stored);
}

// Like "Temel Ayarlar": a port of its own, and a trial whose refusal reads as a cause in Turkish above
// the driver's own words.
TEST(FrontOfficeConnectionWindow, TakesAPortAndTriesTheConnection) {
    ProgramFolder folder;
    FrontOfficeConnectionDialog dialog(nullptr, folder.path, folder.path + QStringLiteral("secret.key"));
    // Index 1 selects PostgreSQL, whose string is built from Host and Port pairs instead of a
    // combined server field.
    dialog.findChild<QComboBox*>(QStringLiteral("Provider"))->setCurrentIndex(1);
    QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("Server")), QStringLiteral("127.0.0.1"));
    // Port 1 on the loopback address is expected to refuse, so the trial shows both the Turkish
    // cause and the driver's own words.
    QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("Port")), QStringLiteral("1"));
    QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("Database")), QStringLiteral("fo"));
    EXPECT_EQ(dialog.connectionString(),
              QStringLiteral("Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=fo"));
    // The label is read straight after click(), so the trial finishes before click() returns.
    dialog.findChild<QPushButton*>(QStringLiteral("TryConnection"))->click();
    const QString result = dialog.findChild<QLabel*>(QStringLiteral("ConnectionResult"))->text();
    EXPECT_TRUE(result.contains(QStringLiteral("Sunucuya bağlanılamadı"))) << result.toStdString();
    EXPECT_TRUE(result.contains(QStringLiteral("Connection refused"))) << result.toStdString();
    if (const QByteArray dir = qgetenv("VIZOR_SCREENSHOT_DIR"); !dir.isEmpty()) {
        // Shown only for the screenshot; the checks above run on a dialog that is never shown.
        dialog.show();
        dialog.grab().save(QString::fromLocal8Bit(dir) +
                           QStringLiteral("/front-office-connection-trial.png"));
    }
}

} // namespace

int main(int argc, char** argv) {
    // The QApplication is created before any widget is built. InitGoogleTest then strips gtest's
    // own flags from argv.
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
