#pragma once

#include "transfer/window_system.h"

#include <memory>

// The window system of a Linux desktop on X11, reached through the accessibility bus (AT-SPI).
//
// A top-level window's class is the class part of its X11 WM_CLASS: the X window gives the process
// (_NET_WM_PID), the process gives its accessible application, and the application's window with the
// X window's caption is the handle. Children are the accessible children in index order. A control has
// no window class on this desktop; it is named after its role, and every control that takes text
// (EditableText) is an "Edit". Text is set through EditableText, the focus goes through the component
// interface, keys and characters are synthesised keyboard input (typed letters need a keyboard layout
// that holds them). The outline is four input-transparent strips over the window's rectangle.
// The program's own windows are left out: it cannot answer accessibility calls it is waiting on.
std::unique_ptr<WindowSystem> CreateAtspiWindowSystem();
