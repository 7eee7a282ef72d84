#pragma once

#include <cstdint>
#include <memory>
#include <string>

// Another program's windows and controls as the transfer sees them. The header uses the standard
// library only (UTF-16 text), so the delivery logic built on it compiles for Linux and, with the
// mingw-w64 cross compiler, for Windows.
//
// Handles are opaque and valid only while their window exists; kNoWindow stands for no window at all,
// and everything addressed to it goes nowhere, as a message sent to a null window does.
using WindowHandle = std::uintptr_t;
inline constexpr WindowHandle kNoWindow = 0;

// Virtual-key codes of the keys the transfer sends, with their Windows values.
enum class VirtualKey : std::uint8_t { Back = 0x08, Tab = 0x09, Return = 0x0D, Down = 0x28, Delete = 0x2E };

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // A top-level window of the class with the caption; an empty caption matches any caption.
    virtual WindowHandle FindTopLevel(const std::u16string& className, const std::u16string& caption) = 0;
    // Children in the window system's order of siblings.
    virtual WindowHandle FirstChild(WindowHandle window) = 0;
    virtual WindowHandle FirstSibling(WindowHandle window) = 0;
    virtual WindowHandle NextSibling(WindowHandle window) = 0;
    // The first child and from there position - 1 steps to the next sibling (the first child for a
    // position of 1 or less). Backends that can reach a child by its index directly do so.
    virtual WindowHandle NthChild(WindowHandle window, int position) {
        WindowHandle current = FirstChild(window);
        for (int step = 1; step < position && current != kNoWindow; ++step) {
            current = NextSibling(current);
        }
        return current;
    }
    virtual WindowHandle Parent(WindowHandle window) = 0;
    virtual WindowHandle TopLevelOf(WindowHandle window) = 0;
    // The innermost window or control under a point of the screen.
    virtual WindowHandle WindowAt(ScreenPoint point) = 0;

    virtual std::u16string Caption(WindowHandle window) = 0;
    // The class the window was registered with, and the class it is built on (for a top-level window
    // the two are the same on every backend but Win32, where a superclassed window differs).
    virtual std::u16string ClassName(WindowHandle window) = 0;
    virtual std::u16string RealClassName(WindowHandle window) = 0;

    virtual void SetText(WindowHandle control, const std::u16string& text) = 0;
    // Moves the keyboard focus of window to one of its controls, as a dialog box does.
    virtual void FocusControl(WindowHandle window, WindowHandle control) = 0;
    virtual void KeyDown(WindowHandle window, VirtualKey key) = 0;
    virtual void KeyUp(WindowHandle window, VirtualKey key) = 0;
    // One typed UTF-16 code unit.
    virtual void TypeCharacter(WindowHandle window, char16_t character) = 0;
    // Keyboard input synthesised for whichever window has the focus: a key-down without flags.
    virtual void SynthesiseKeyDown(VirtualKey key) = 0;
    virtual void BringToTop(WindowHandle window) = 0;
    // Toggles an outline around the window; two calls with the same window restore the screen.
    virtual void HighlightWindow(WindowHandle window) = 0;

    // A control's text, for checks and tests: the transfer itself never reads from the target.
    virtual std::u16string Text(WindowHandle control) = 0;
};

// The backend of the platform the program is built for: AT-SPI on Linux, user32 on Windows.
std::unique_ptr<WindowSystem> CreatePlatformWindowSystem();
