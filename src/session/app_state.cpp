/*
 * Gates ribbon commands by the desk's state: Ready allows every command, Closing allows none, and
 * a busy state allows only harmless ones.
 */
#include "session/app_state.h"

#include "session/command_names.h"

#include <QStringList>

bool CommandAllowed(const QString& command, AppState state) {
    if (state == AppState::Ready) {
        return true;
    }
    if (state == AppState::Closing) {
        return false;
    }
    // Help pages and fitting the view, which leave the form alone.
    static const QStringList harmless = {
        commands::kFitToScreen,   commands::kManual,        commands::kTrainingFilm,
        commands::kLatestUpdates, commands::kSupportPhones, commands::kFeedback,
    };
    return harmless.contains(command);
}
