#pragma once

#include "session/app_state.h"

#include <QHash>
#include <QKeySequence>
#include <QString>
#include <QStyle>
#include <vector>

class QAction;
class QObject;
class Ribbon;

// One ribbon command as the operator sees it.
struct RibbonCommand {
    QString tab;
    QString group;
    QString name;
    QString caption;
    QKeySequence shortcut;
    bool checkable = false;
    bool initiallyChecked = false;
    bool large = true;
    QStyle::StandardPixmap icon = QStyle::SP_CustomBase; // none
};

// Every command of the ribbon in its tab, group and order.
const std::vector<RibbonCommand>& RibbonCommands();

inline const QString kTabIslemler = QStringLiteral("İşlemler");
inline const QString kTabTanimlamalar = QStringLiteral("Tanımlamalar");
inline const QString kTabYardim = QStringLiteral("Yardım");

// Creates the actions (object name = command name, owned by owner) and lays them out on the ribbon.
QHash<QString, QAction*> BuildRibbon(Ribbon* ribbon, QObject* owner);

// Enables the commands the state allows; commands whose subsystems are not part of this build yet
// stay visible but disabled.
void EnableRibbonCommands(const QHash<QString, QAction*>& actions, AppState state);
