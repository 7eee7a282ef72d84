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

SettingsCommands::SettingsCommands(StartupSequence& dm, Prompter& prompter, WindowScanner& scanner,
                                   QWidget* window, std::function<void(const AppSettings&)> applied)
    : QObject(window), dm_(dm), prompter_(prompter), scanner_(scanner), window_(window),
      applied_(std::move(applied)) {}

bool SettingsCommands::accessPasswordAccepted() {
    return CheckAccessPassword([this] { return PasswordDialog::ask(window_); }, dm_.settings(), dm_.values());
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
            dm_.values(), dm_.settings(), prompter_, [this] { return scanner_.names(); }, window_);
        window.exec();
    }
    AppSettings& v = dm_.values();
    AppSettingsReader(dm_.settings(), v).reloadAfterSettingsWindow(window_->size());
    applied_(v);
    prompter_.ShowStatus(QStringLiteral("Seçili Tarayıcı : ") + v.defaultScanner +
                         QStringLiteral(" Çözünürlük : ") +
                         QString::number(v.workingResolution, 'g', QLocale::FloatingPointShortest));
}
