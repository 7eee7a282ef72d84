#pragma once

#include "transfer/window_system.h"

#include <functional>
#include <string>
#include <string_view>

// Reads one key of the settings file with its default, writing a missing key back.
using DeliverySettingReader = std::function<std::u16string(
    const std::u16string& section, const std::u16string& key, const std::u16string& defaultValue)>;

// How a text goes into a control; held in memory from start-up and after the settings window.
struct DeliveryOptions {
    bool keystrokes = false;     // type the text instead of setting it
    bool backspaceFirst = false; // keystroke mode: 51 Backspace presses before typing
    bool tabAfter = false;       // keystroke mode: two Tab presses after typing
    bool upperCase = true;       // keystroke mode: a to z typed as A to Z
};

// Follows a control path ("2;1;4": positions from 1 among siblings, outermost first) from a window.
// An element that is not a number, 0 or 1 takes the first child; a step that finds nothing gives
// kNoWindow, and so does every later step.
WindowHandle ResolveControlPath(WindowSystem& windows, WindowHandle target, std::u16string_view path);

// The path that leads from the control's top-level window to the control; a window that is not met
// among its siblings is written as -1.
std::u16string ComputeControlPath(WindowSystem& windows, WindowHandle control);

// Delivers single values into another program's controls. One-way: nothing is read back.
class WindowDelivery {
public:
    WindowDelivery(WindowSystem& windows, DeliveryOptions options, DeliverySettingReader readSetting);

    // Sets or types a non-empty text, with the finishing keys of the method in use.
    void SendFieldText(WindowHandle target, WindowHandle control, const std::u16string& text);
    // Chooses a list item by the number of Down-arrow presses stored for the text in the section named
    // after the edit; nothing is sent while no number is set (-1, the default written back).
    void SelectByIndex(WindowHandle target, WindowHandle control, const std::u16string& text,
                       const std::u16string& editName, bool tabAfter, bool enterAfter);

private:
    void press(WindowHandle window, VirtualKey key);
    void setText(WindowHandle target, WindowHandle control, const std::u16string& text);
    void typeText(WindowHandle target, WindowHandle control, const std::u16string& text);

    WindowSystem& windows_;
    DeliveryOptions options_;
    DeliverySettingReader readSetting_;
};

// Reads a decimal integer as the transfer's settings do: surrounding blanks allowed, anything else
// gives the fallback.
int ParseDecimal(std::u16string_view text, int fallback);
