#pragma once

#include "transfer/window_system.h"

#include <memory>

// The window system of Windows: user32's window search and walk, window messages sent with
// SendMessageW (each returns once the target's thread has handled it), keybd_event for synthesised
// input and an inverted frame drawn in the window's device context as the outline.
std::unique_ptr<WindowSystem> CreateWin32WindowSystem();
