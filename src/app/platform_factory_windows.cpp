#include "app/copydata_instance_link.h"
#include "app/platform_factory.h"
#include "capture/twain_scanner.h"
#include "ui/hotkey_service.h"

#include <QDir>
#include <QStandardPaths>
#include <cstdio>
#include <windows.h>

PlatformParts CreatePlatformParts() {
    return {[] { return std::make_unique<TwainScanner>(); }, CreateWin32HotkeyService,
            CreatePlatformWindowSystem};
}

// Windows keeps one such window per desktop session; the program folder plays no part, so hotel programs
// find it by the class alone.
std::unique_ptr<InstanceLink> CreateInstanceLink(const QString&) {
    return std::make_unique<CopyDataInstanceLink>();
}

// %LOCALAPPDATA%: stays on this computer, not copied with a roaming profile.
QString DefaultProgramFolderParent() {
    const QString local = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return local.isEmpty() ? QDir::homePath() : local;
}

void AttachToStartingConsole() {
    const bool outMissing = GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_UNKNOWN;
    const bool errorsMissing = GetFileType(GetStdHandle(STD_ERROR_HANDLE)) == FILE_TYPE_UNKNOWN;
    if ((!outMissing && !errorsMissing) || !AttachConsole(ATTACH_PARENT_PROCESS)) {
        return;
    }
    if (outMissing) {
        std::freopen("CONOUT$", "w", stdout);
    }
    if (errorsMissing) {
        std::freopen("CONOUT$", "w", stderr);
    }
}
