/*
 * Linux choices for the platform parts: each call of the scanner factory makes a new SaneScanner,
 * the instance link is a local socket named from the program folder, the default folder parent is
 * home, and attaching a console does nothing.
 */
#include "app/local_instance_link.h"
#include "app/platform_factory.h"
#include "capture/sane_scanner.h"
#include "ui/hotkey_service.h"

#include <QDir>

PlatformParts CreatePlatformParts() {
    return {[] { return std::make_unique<SaneScanner>(); }, CreateX11HotkeyService,
            CreatePlatformWindowSystem};
}

std::unique_ptr<InstanceLink> CreateInstanceLink(const QString& programFolder) {
    return std::make_unique<LocalInstanceLink>(InstanceChannel::channelName(programFolder));
}

QString DefaultProgramFolderParent() {
    return QDir::homePath();
}

void AttachToStartingConsole() {}
