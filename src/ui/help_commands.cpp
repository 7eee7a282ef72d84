/*
 * Wires the help tab's actions. Four of them open a page or mail address built from the support
 * details, which are read from the settings at the moment of each click. The fifth shows the
 * support contacts window. When an address is empty, a message names the settings key to fill in,
 * and nothing is opened.
 */
#include "ui/help_commands.h"

#include "core/prompter.h"
#include "output/support_contacts.h"
#include "session/command_names.h"
#include "ui/support_dialog.h"

#include <QAction>
#include <QDesktopServices>

HelpCommands::HelpCommands(const QHash<QString, QAction*>& actions, const Settings& settings,
                           Prompter& prompter, QWidget* window)
    : QObject(window), settings_(settings), prompter_(prompter), window_(window) {
    // Builds a slot that reads the contacts afresh on every click, so edited settings apply
    // without a restart; key is the entry named in the message when the address comes out empty.
    auto page = [this](QUrl (*address)(const SupportContacts&), const QString& key) {
        return [this, address, key] { openHelpPage(address(ReadSupportContacts(settings_)), key); };
    };
    connect(actions.value(commands::kManual), &QAction::triggered, this,
            page(ManualUrl, QStringLiteral("Yardim Sunucusu")));
    connect(actions.value(commands::kTrainingFilm), &QAction::triggered, this,
            page(TrainingVideoUrl, QStringLiteral("Yardim Sunucusu")));
    connect(actions.value(commands::kLatestUpdates), &QAction::triggered, this,
            page(UpdatesUrl, QStringLiteral("Guncelleme Sunucusu")));
    connect(actions.value(commands::kFeedback), &QAction::triggered, this,
            page(FeedbackMailUrl, QStringLiteral("Destek EMail")));
    connect(actions.value(commands::kSupportPhones), &QAction::triggered, this,
            &HelpCommands::showSupportContacts);
}

void HelpCommands::openHelpPage(const QUrl& url, const QString& missingKey) {
    if (url.isEmpty()) {
        prompter_.ShowMessage(
            QStringLiteral("Bu sayfanın adresi tanımlanmamış.\nVizor.Ini dosyasında [%1] \"%2\" "
                           "anahtarına sunucu adresini yazınız.")
                .arg(kSupportSection, missingKey));
        return;
    }
    // Reached only with a non-empty address.
    QDesktopServices::openUrl(url);
}

void HelpCommands::showSupportContacts() {
    // The window gets the contacts as read now and a function it can use to open any address it
    // links to.
    SupportDialog window(
        ReadSupportContacts(settings_), [](const QUrl& url) { QDesktopServices::openUrl(url); }, window_);
    window.exec();
}
