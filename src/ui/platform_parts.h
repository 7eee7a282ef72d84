#pragma once

#include "capture/scanner.h"
#include "transfer/window_system.h"

#include <functional>
#include <memory>

class HotkeyService;
class QObject;

// The desk's parts that differ per operating system: the scanner driver, the global hotkey and the
// system of other programs' windows. The program's platform factory makes them; the window only
// uses them, so it never needs to know which system it runs on.
struct PlatformParts {
    std::function<std::unique_ptr<Scanner>()> scanner;
    std::function<HotkeyService*(QObject* parent)> hotkey;
    std::function<std::unique_ptr<WindowSystem>()> windowSystem;
};
