#pragma once

#include <QString>

// What the desk is doing. Every command, its shortcut and the hotkey follow it: while a scan, a reading,
// a save or a transfer runs, the commands that would read, save or change the form wait.
enum class AppState { Ready, Scanning, Recognising, Saving, Transferring, Closing };

// Whether the command with this object name may start in this state. Help pages and fitting the side
// views never disturb a running scan; everything else waits for Ready.
bool CommandAllowed(const QString& command, AppState state);

// The hotkey and a second start's picture are queued behind a running scan, never dropped.
inline bool ScanRequestsQueue(AppState state) {
    return state != AppState::Closing;
}
