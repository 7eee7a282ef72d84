#pragma once

#include "app/instance_link.h"
#include "ui/platform_parts.h"

#include <QString>
#include <memory>

// The one place that chooses the parts of the system the program runs on; one source file per
// system defines these (platform_factory_linux.cpp, platform_factory_windows.cpp).

// The scanner driver, the global hotkey and the window system for the main window.
PlatformParts CreatePlatformParts();

// The rendezvous between the running instance for programFolder and a second start.
std::unique_ptr<InstanceLink> CreateInstanceLink(const QString& programFolder);

// Where a program folder "Vizor" is made when none is given: the home folder on Linux, the user's
// local application data folder on Windows.
QString DefaultProgramFolderParent();

// Windows starts a windowed program apart from the console it was typed in: there this joins that console
// so that the lines of a reading without a window reach it, where they are not already sent to a file or
// pipe. Nothing to do on Linux.
void AttachToStartingConsole();
