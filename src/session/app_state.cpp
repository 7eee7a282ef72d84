#include "session/app_state.h"

#include <QStringList>

bool CommandAllowed(const QString& command, AppState state) {
    if (state == AppState::Ready) {
        return true;
    }
    if (state == AppState::Closing) {
        return false;
    }
    static const QStringList harmless = {
        QStringLiteral("SBZoom"),          QStringLiteral("bbKlavuz"), QStringLiteral("bbEgitimFilmi"),
        QStringLiteral("bbSonGuncelleme"), QStringLiteral("bbDestek"), QStringLiteral("bbEmail"),
    };
    return harmless.contains(command);
}
