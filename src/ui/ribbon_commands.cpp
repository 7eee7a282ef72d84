/*
 * Declares the ribbon's command table: the tab, group, object name, caption, icon, shortcut, size
 * and checked state of each command. BuildRibbon walks the table in order, opening a new tab when
 * the tab changes and a new group when the group changes. Entries of one tab and one group must
 * therefore stay next to each other, or a second group with the same caption appears. It returns
 * the actions keyed by command name, and EnableRibbonCommands uses that map to enable each action
 * for an application state.
 */
#include "ui/ribbon_commands.h"

#include "session/command_names.h"
#include "ui/ribbon.h"

#include <QAction>
#include <QApplication>

namespace {

// Entries made here keep RibbonCommand's own defaults for size and checkability; small and toggle
// change those afterwards.
RibbonCommand command(const QString& tab, const char* group, QLatin1StringView name, const char* caption,
                      QStyle::StandardPixmap icon, QKeySequence shortcut = {}) {
    // The group and caption literals hold Turkish letters, so they are read as UTF-8, while the
    // command name is a Latin-1 view.
    RibbonCommand c{tab, QString::fromUtf8(group), QString(name), QString::fromUtf8(caption), shortcut};
    c.icon = icon;
    return c;
}

RibbonCommand small(RibbonCommand c) {
    c.large = false;
    return c;
}

RibbonCommand toggle(const QString& tab, const char* group, QLatin1StringView name, const char* caption,
                     bool down) {
    // SP_CustomBase stands for no icon, and BuildRibbon tests for it before setting an icon.
    RibbonCommand c = small(command(tab, group, name, caption, QStyle::SP_CustomBase));
    c.checkable = true;
    c.initiallyChecked = down;
    return c;
}

} // namespace

const std::vector<RibbonCommand>& RibbonCommands() {
    // Built once, on the first call, and returned by reference. The table's order is the order of
    // the tabs, groups and buttons on the ribbon.
    static const std::vector<RibbonCommand> commands = {
        command(kTabIslemler, "Tarama İşlemleri", commands::kScan, "&Tara", QStyle::SP_ComputerIcon,
                QKeySequence(Qt::Key_F2)),
        command(kTabIslemler, "Tarama İşlemleri", commands::kSave, "Kaydet", QStyle::SP_DialogSaveButton,
                QKeySequence(Qt::CTRL | Qt::Key_F2)),
        command(kTabIslemler, "Tarama İşlemleri", commands::kTransfer, "Aktar", QStyle::SP_ArrowForward,
                QKeySequence(Qt::Key_F3)),
        command(kTabIslemler, "Tarama İşlemleri", commands::kPrint, "Yazdır",
                QStyle::SP_FileDialogContentsView, QKeySequence(Qt::Key_F4)),
        command(kTabIslemler, "Tarama İşlemleri", commands::kClear, "Temizle", QStyle::SP_DialogResetButton,
                QKeySequence(Qt::Key_F5)),
        toggle(kTabIslemler, "Tarama İşlemleri", commands::kFromFile, "&Dosyadan Seç", false),
        toggle(kTabIslemler, "Tarama İşlemleri", commands::kSaveOnly, "Sadece Kaydet", false),
        toggle(kTabIslemler, "Tarama İşlemleri", commands::kAutoIdentify, "Otomatik Tanı", true),
        command(kTabIslemler, "Kimlik Önizleme", commands::kReread, "Tekrar &Oku", QStyle::SP_BrowserReload,
                QKeySequence(Qt::Key_F6)),
        small(command(kTabIslemler, "Kimlik Önizleme", commands::kFitToScreen, "Ekrana Sığdır",
                      QStyle::SP_TitleBarMaxButton)),
        small(command(kTabIslemler, "Kimlik Önizleme", commands::kRotate, "Resmi Döndür",
                      QStyle::SP_BrowserReload)),
        small(command(kTabIslemler, "Kimlik Önizleme", commands::kCrop, "Resmi Kırp",
                      QStyle::SP_FileDialogListView)),
        toggle(kTabIslemler, "Filtre", commands::kOnlyToTransfer, "Sadece Aktarılacaklar", false),
        toggle(kTabIslemler, "Filtre", commands::kColourToTransfer, "Aktarılacaklar Renkli ", false),
        toggle(kTabIslemler, "Filtre", commands::kShowDeleted, "Silinenler Görünsün", false),
        command(kTabIslemler, "Program", commands::kClose, "Kapat", QStyle::SP_DialogCloseButton,
                QKeySequence(Qt::Key_F11)),
        command(kTabTanimlamalar, "Tanımlar", commands::kSettings, "Genel Ayarlar",
                QStyle::SP_FileDialogDetailedView),
        command(kTabTanimlamalar, "Tanımlar", commands::kCardDesign, "Çıktı Dizaynı",
                QStyle::SP_FileDialogContentsView),
        command(kTabTanimlamalar, "Tanımlar", commands::kFrontOfficeConnection, "Otel DB Bağlantısı",
                QStyle::SP_DriveNetIcon),
        command(kTabTanimlamalar, "Tanımlar", commands::kTargetForm, "Gönderilecek Form",
                QStyle::SP_DesktopIcon),
        command(kTabTanimlamalar, "Tanımlar", commands::kAuditTrail, "İşlem Kayıtları",
                QStyle::SP_FileDialogInfoView),
        toggle(kTabTanimlamalar, "Çalışma Modu", commands::kQuickMode, "Hızlı Mod Aktif", true),
        toggle(kTabTanimlamalar, "Çalışma Modu", commands::kTeachMode, "Tanıtma Aktif", false),
        command(kTabYardim, "Yardım", commands::kManual, "Kullanma Klavuzu", QStyle::SP_DialogHelpButton),
        command(kTabYardim, "Yardım", commands::kTrainingFilm, "Eğitim Filmi", QStyle::SP_MediaPlay),
        command(kTabYardim, "Yardım", commands::kLatestUpdates, "Son Güncellemeler",
                QStyle::SP_BrowserReload),
        command(kTabYardim, "Yardım", commands::kSupportPhones, "Destek Telefonları",
                QStyle::SP_MessageBoxInformation),
        command(kTabYardim, "Yardım", commands::kOnlineSupport, "Online Destek Hattı",
                QStyle::SP_DriveNetIcon),
        command(kTabYardim, "Yardım", commands::kFeedback, "Görüşlerinizi İletin",
                QStyle::SP_DialogYesButton),
    };
    return commands;
}

QHash<QString, QAction*> BuildRibbon(Ribbon* ribbon, QObject* owner) {
    QHash<QString, QAction*> actions;
    QString tab;
    QString group;
    for (const RibbonCommand& c : RibbonCommands()) {
        if (c.tab != tab) {
            tab = c.tab;
            // A new tab resets the group, so a group whose caption matches one on the previous tab
            // still gets its own group.
            group.clear();
            ribbon->addTab(tab);
        }
        if (c.group != group) {
            group = c.group;
            ribbon->addGroup(group);
        }
        auto* action = new QAction(c.caption, owner);
        if (c.icon != QStyle::SP_CustomBase) {
            action->setIcon(QApplication::style()->standardIcon(c.icon));
        }
        // The command name becomes the action's object name, and addCommand copies it to the
        // button.
        action->setObjectName(c.name);
        action->setShortcut(c.shortcut);
        // The shortcut works anywhere in the window that holds the action, not only when a button
        // has focus.
        action->setShortcutContext(Qt::WindowShortcut);
        action->setCheckable(c.checkable);
        // This follows setCheckable, because setChecked does nothing on an action that is not
        // checkable.
        action->setChecked(c.initiallyChecked);
        ribbon->addCommand(action, c.large);
        // Names that appear twice keep only the action added last.
        actions.insert(c.name, action);
    }
    return actions;
}

void EnableRibbonCommands(const QHash<QString, QAction*>& actions, AppState state) {
    // Commands listed here stay disabled in every state.
    static const QStringList notYetAvailable = {
        commands::kOnlineSupport,
    };
    for (auto it = actions.cbegin(); it != actions.cend(); ++it) {
        // An action is enabled only when it is not listed above and CommandAllowed allows its name
        // in this state.
        it.value()->setEnabled(!notYetAvailable.contains(it.key()) && CommandAllowed(it.key(), state));
    }
}
