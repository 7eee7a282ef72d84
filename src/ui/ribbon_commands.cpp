#include "ui/ribbon_commands.h"

#include "ui/ribbon.h"

#include <QAction>
#include <QApplication>

namespace {

RibbonCommand command(const QString& tab, const char* group, const char* name, const char* caption,
                      QStyle::StandardPixmap icon, QKeySequence shortcut = {}) {
    RibbonCommand c{tab, QString::fromUtf8(group), QString::fromUtf8(name), QString::fromUtf8(caption),
                    shortcut};
    c.icon = icon;
    return c;
}

RibbonCommand small(RibbonCommand c) {
    c.large = false;
    return c;
}

RibbonCommand toggle(const QString& tab, const char* group, const char* name, const char* caption,
                     bool down) {
    RibbonCommand c = small(command(tab, group, name, caption, QStyle::SP_CustomBase));
    c.checkable = true;
    c.initiallyChecked = down;
    return c;
}

} // namespace

const std::vector<RibbonCommand>& RibbonCommands() {
    static const std::vector<RibbonCommand> commands = {
        command(kTabIslemler, "Tarama İşlemleri", "SBTara", "&Tara", QStyle::SP_ComputerIcon,
                QKeySequence(Qt::Key_F2)),
        command(kTabIslemler, "Tarama İşlemleri", "SBKaydet", "Kaydet", QStyle::SP_DialogSaveButton,
                QKeySequence(Qt::CTRL | Qt::Key_F2)),
        command(kTabIslemler, "Tarama İşlemleri", "LBAktar", "Aktar", QStyle::SP_ArrowForward,
                QKeySequence(Qt::Key_F3)),
        command(kTabIslemler, "Tarama İşlemleri", "SBAra", "Yazdır", QStyle::SP_FileDialogContentsView,
                QKeySequence(Qt::Key_F4)),
        command(kTabIslemler, "Tarama İşlemleri", "LBTemizle", "Temizle", QStyle::SP_DialogResetButton,
                QKeySequence(Qt::Key_F5)),
        toggle(kTabIslemler, "Tarama İşlemleri", "BBDosyadanSec", "&Dosyadan Seç", false),
        toggle(kTabIslemler, "Tarama İşlemleri", "bbSadeceKaydet", "Sadece Kaydet", false),
        toggle(kTabIslemler, "Tarama İşlemleri", "bbototani", "Otomatik Tanı", true),
        command(kTabIslemler, "Kimlik Önizleme", "SBSadeceOCR", "Tekrar &Oku", QStyle::SP_BrowserReload,
                QKeySequence(Qt::Key_F6)),
        small(command(kTabIslemler, "Kimlik Önizleme", "SBZoom", "Ekrana Sığdır",
                      QStyle::SP_TitleBarMaxButton)),
        small(command(kTabIslemler, "Kimlik Önizleme", "SBRotate", "Resmi Döndür", QStyle::SP_BrowserReload)),
        small(
            command(kTabIslemler, "Kimlik Önizleme", "sbCrop", "Resmi Kırp", QStyle::SP_FileDialogListView)),
        toggle(kTabIslemler, "Filtre", "bbSadeceAktarilacaklar", "Sadece Aktarılacaklar", false),
        toggle(kTabIslemler, "Filtre", "bbAktarRenkli", "Aktarılacaklar Renkli ", false),
        toggle(kTabIslemler, "Filtre", "bbSilinenler", "Silinenler Görünsün", false),
        command(kTabIslemler, "Program", "LBKapat", "Kapat", QStyle::SP_DialogCloseButton,
                QKeySequence(Qt::Key_F11)),
        command(kTabTanimlamalar, "Tanımlar", "SBAyar", "Genel Ayarlar", QStyle::SP_FileDialogDetailedView),
        command(kTabTanimlamalar, "Tanımlar", "SBYazdirDesign", "Çıktı Dizaynı",
                QStyle::SP_FileDialogContentsView),
        command(kTabTanimlamalar, "Tanımlar", "sbOtelBaglanti", "Otel DB Bağlantısı",
                QStyle::SP_DriveNetIcon),
        command(kTabTanimlamalar, "Tanımlar", "sbGonderilecekForm", "Gönderilecek Form",
                QStyle::SP_DesktopIcon),
        toggle(kTabTanimlamalar, "Çalışma Modu", "cbHizli", "Hızlı Mod Aktif", true),
        toggle(kTabTanimlamalar, "Çalışma Modu", "bbTanit", "Tanıtma Aktif", false),
        command(kTabYardim, "Yardım", "bbKlavuz", "Kullanma Klavuzu", QStyle::SP_DialogHelpButton),
        command(kTabYardim, "Yardım", "bbEgitimFilmi", "Eğitim Filmi", QStyle::SP_MediaPlay),
        command(kTabYardim, "Yardım", "bbSonGuncelleme", "Son Güncellemeler", QStyle::SP_BrowserReload),
        command(kTabYardim, "Yardım", "bbDestek", "Destek Telefonları", QStyle::SP_MessageBoxInformation),
        command(kTabYardim, "Yardım", "bbOnline", "Online Destek Hattı", QStyle::SP_DriveNetIcon),
        command(kTabYardim, "Yardım", "bbEmail", "Görüşlerinizi İletin", QStyle::SP_DialogYesButton),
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
        action->setObjectName(c.name);
        action->setShortcut(c.shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setCheckable(c.checkable);
        action->setChecked(c.initiallyChecked);
        ribbon->addCommand(action, c.large);
        actions.insert(c.name, action);
    }
    return actions;
}

void EnableRibbonCommands(const QHash<QString, QAction*>& actions, AppState state) {
    static const QStringList notYetAvailable = {
        QStringLiteral("LBAktar"),        QStringLiteral("SBAra"),
        QStringLiteral("SBYazdirDesign"), QStringLiteral("sbGonderilecekForm"),
        QStringLiteral("bbOnline"),
    };
    for (auto it = actions.cbegin(); it != actions.cend(); ++it) {
        it.value()->setEnabled(!notYetAvailable.contains(it.key()) && CommandAllowed(it.key(), state));
    }
}
