/*
 * Tests the access password check. CheckAccessPassword asks through a PasswordPrompt and compares
 * the answer with the value stored in AppSettings; on a clear-text match it hands a new hash to
 * the store callback, which these tests point back at the same AppSettings. A table of stored
 * values and answers fixes which pairs pass. A clear-text value read from the settings file is
 * shown to turn into a hash, both in memory and on disk. The PasswordDialog is driven through its
 * keys and buttons while its modal ask() waits.
 */
#include "config/access_password.h"
#include "modal_helpers.h"
#include "support/temp_home.h"
#include "ui/password_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The access password: what the stored value lets through, the move from clear text to a hash,
// and the prompt window.
class AccessPasswordTest : public QObject {
    Q_OBJECT
private:
    // Stands in for the prompt window with an answer fixed in advance; the lambda holds its own
    // copy of text, so the argument need not outlive it.
    static PasswordPrompt typed(const QString& text) {
        return [text] { return std::optional<QString>(text); };
    }
    // An empty optional is how a prompt reports Vazgeç, and the cases below expect that to fail
    // whatever is stored.
    static PasswordPrompt cancelled() {
        return [] { return std::optional<QString>(); };
    }
    // The settings in memory take a stored hash, as the start-up sequence does for the window.
    static std::function<void(const QString&)> storeIn(AppSettings& values) {
        // Captures values by reference, so the AppSettings must outlive the returned function;
        // each caller here uses it within the scope of that AppSettings.
        return [&values](const QString& hash) { values.adminPassword = hash; };
    }

private Q_SLOTS:
    void storedValueDecidesWhatPasses() {
        TempHome home;
        Settings settings(home.path());
        // The hash is an Argon2id string in PHC form, which IsPasswordHash recognises.
        const QString hash = HashAccessPassword(QStringLiteral("Gizli1"));
        QVERIFY(hash.startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(IsPasswordHash(hash));
        // A fresh salt every time.
        QVERIFY(HashAccessPassword(QStringLiteral("Gizli1")) != hash);

        // One row per stored value and answer; expected is what CheckAccessPassword must return.
        struct Case {
            QString stored;
            PasswordPrompt prompt;
            bool expected;
        };
        const Case cases[] = {
            {QString(), typed(QString()), true},
            {QString(), typed(QStringLiteral("a")), false},
            {QString(), cancelled(), false},
            {hash, typed(QStringLiteral("Gizli1")), true},
            {hash, typed(QStringLiteral("gizli1")), false},
            {hash, typed(QString()), false},
            {hash, cancelled(), false},
            // The hash text itself is no password.
            {hash, typed(hash), false},
        };
        // row goes into the failure text, so a failed QVERIFY2 names the case, for example 4 for
        // the lower-case "gizli1" against the hash.
        int row = 0;
        for (const Case& c : cases) {
            AppSettings values;
            values.adminPassword = c.stored;
            QVERIFY2(CheckAccessPassword(c.prompt, settings, values, storeIn(values)) == c.expected,
                     qPrintable(QString::number(row)));
            // In none of these rows does the check rewrite the stored value, whether the answer
            // was right or wrong.
            QCOMPARE(values.adminPassword, c.stored);
            ++row;
        }
        // None of these touched the settings file.
        QVERIFY(!home.read(QStringLiteral("Vizor.Ini")).contains("Admin Sifre"));
    }

    void clearTextFromAnOlderInstallationIsAcceptedOnceAndStoredAsAHash() {
        TempHome home;
        // The key sits in [Common] as plain text, the form the file has before any hash was
        // written.
        home.write(QStringLiteral("Vizor.Ini"), "[Common]\nAdmin Sifre=Eski Şifre\n");
        Settings settings(home.path());
        AppSettings values;
        values.adminPassword = settings.ReadSetting(kMainSettings, QStringLiteral("Common"),
                                                    QStringLiteral("Admin Sifre"), QString());

        // Clear-text matching is case-sensitive: the wrong-case answer fails and leaves the clear
        // text in place.
        QVERIFY(!CheckAccessPassword(typed(QStringLiteral("eski şifre")), settings, values, storeIn(values)));
        QCOMPARE(values.adminPassword, QStringLiteral("Eski Şifre"));

        // The right answer passes and turns the value into a hash; the next lines check that the
        // file and memory agree and that the old text is gone from the file.
        QVERIFY(CheckAccessPassword(typed(QStringLiteral("Eski Şifre")), settings, values, storeIn(values)));
        QVERIFY(IsPasswordHash(values.adminPassword));
        const QString onDisk = settings.ReadSetting(kMainSettings, QStringLiteral("Common"),
                                                    QStringLiteral("Admin Sifre"), QString());
        QCOMPARE(onDisk, values.adminPassword);
        QVERIFY(!home.read(QStringLiteral("Vizor.Ini")).contains("Eski"));

        // The next check runs against the hash with the same password.
        AppSettings restarted;
        // A fresh AppSettings loaded from disk stands for a restart, so this check goes through
        // the hash path; "Eski", a prefix of the old password, must not pass.
        restarted.adminPassword = onDisk;
        QVERIFY(CheckAccessPassword(typed(QStringLiteral("Eski Şifre")), settings, restarted,
                                    storeIn(restarted)));
        QVERIFY(!CheckAccessPassword(typed(QStringLiteral("Eski")), settings, restarted, storeIn(restarted)));
    }

    void promptMasksTheTextAndAnswersDevamOrVazgec() {
        // The handler is registered before the blocking ask(), since ask() does not return until
        // the dialog closes; the handler runs while ask() waits.
        whenModalShows<PasswordDialog>([](PasswordDialog* prompt) {
            QCOMPARE(prompt->windowTitle(), QStringLiteral("Şifre Sor"));
            QCOMPARE(prompt->size(), QSize(344, 159));
            auto* edit = prompt->findChild<QLineEdit*>(QStringLiteral("EditSifre"));
            QVERIFY(edit);
            QCOMPARE(edit->echoMode(), QLineEdit::Password);
            // QTRY_VERIFY because focus reaches the line edit through events after the window
            // shows.
            QTRY_VERIFY(edit->hasFocus());
            QTest::keyClicks(edit, QStringLiteral("gizli"));
            // Enter is "Devam".
            QTest::keyClick(edit, Qt::Key_Return);
        });
        // The typed text comes back unchanged inside the optional.
        QCOMPARE(PasswordDialog::ask(nullptr), std::optional<QString>(QStringLiteral("gizli")));

        whenModalShows<PasswordDialog>([](PasswordDialog* prompt) {
            QTest::keyClicks(prompt->findChild<QLineEdit*>(QStringLiteral("EditSifre")), QStringLiteral("x"));
            auto* vazgec = prompt->findChild<QPushButton*>(QStringLiteral("BtnVazgec"));
            QCOMPARE(vazgec->text(), QStringLiteral("Vazgeç"));
            vazgec->click();
        });
        // Vazgeç gives an empty optional even though "x" was typed.
        QCOMPARE(PasswordDialog::ask(nullptr), std::optional<QString>());
    }
};

QTEST_MAIN(AccessPasswordTest)
#include "access_password_test.moc"
