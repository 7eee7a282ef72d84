/*
 * Runs the access-password check that guards the definitions tab. Opens the settings window, then
 * reloads the settings through the startup sequence and hands them to the window's applied
 * callback.
 */
#include "ui/settings_commands.h"

#include "config/access_password.h"
#include "config/app_settings.h"
#include "core/prompter.h"
#include "session/startup_sequence.h"
#include "ui/password_dialog.h"
#include "ui/ribbon_commands.h"
#include "ui/settings_dialog.h"
#include "ui/window_scanner.h"

#include <QLocale>
#include <QWidget>

SettingsCommands::SettingsCommands(StartupSequence& startup, Prompter& prompter, WindowScanner& scanner,
                                   QWidget* window, std::function<void(const AppSettings&)> applied)
    : QObject(window), startup_(startup), prompter_(prompter), scanner_(scanner), window_(window),
      applied_(std::move(applied)) {}

bool SettingsCommands::accessPasswordAccepted() {
    // The password dialog does the asking; when CheckAccessPassword hands back a hash to store, it
    // goes into the settings values through takeWrittenSetting.
    return CheckAccessPassword(
        [this] { return PasswordDialog::ask(window_); }, startup_.settings(), startup_.values(),
        [this](const QString& hash) {
            startup_.takeWrittenSetting([&hash](AppSettings& v) { v.adminPassword = hash; });
        });
}

bool SettingsCommands::tabChangeAllowed(const QString& tabTitle) {
    if (tabTitle != kTabTanimlamalar) {
        return true;
    }
    if (!accessPasswordAccepted()) {
        prompter_.ShowError(QStringLiteral("Yetki Şifreniz Hatalı"));
        return false;
    }
    return true;
}

void SettingsCommands::ReloadSettings() {
    {
        SettingsDialog window(
            startup_.values(), startup_.settings(), prompter_, [this] { return scanner_.names(); }, window_);
        window.exec();
    }
    applied_(startup_.reloadAfterSettingsWindow(window_->size()));
    const DeskState& state = startup_.deskState();
    // The status shows the scanner or a placeholder, and the resolution in its shortest form, e.g.
    // 300 as "300" and 1.5 as "1.5".
    prompter_.ShowStatus(QStringLiteral("Seçili Tarayıcı : ") +
                         (state.scannerName.isEmpty() ? QStringLiteral("(seçilmedi)") : state.scannerName) +
                         QStringLiteral(" Çözünürlük : ") +
                         QString::number(state.workingResolution, 'g', QLocale::FloatingPointShortest));
}
