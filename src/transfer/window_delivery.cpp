#include "transfer/window_delivery.h"

#include <climits>

namespace {
constexpr int kBackspacesBeforeTyping = 51;

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}
} // namespace

int ParseDecimal(std::u16string_view text, int fallback) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return fallback;
    }
    long long value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') {
            return fallback;
        }
        value = value * 10 + (c - u'0');
        if (value > INT_MAX) {
            return fallback;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

WindowHandle ResolveControlPath(WindowSystem& windows, WindowHandle target, std::u16string_view path) {
    WindowHandle current = target;
    // The closing ";" makes an empty path one empty element.
    std::u16string elements(path);
    elements += u';';
    std::size_t start = 0;
    for (std::size_t end = elements.find(u';'); end != std::u16string::npos;
         start = end + 1, end = elements.find(u';', start)) {
        const int k = ParseDecimal(std::u16string_view(elements).substr(start, end - start), 0);
        current = current == kNoWindow ? kNoWindow : windows.NthChild(current, k);
    }
    return current;
}

std::u16string ComputeControlPath(WindowSystem& windows, WindowHandle control) {
    std::u16string path;
    WindowHandle w = control;
    while (w != kNoWindow) {
        int position = -1;
        int counted = 1;
        for (WindowHandle s = windows.FirstSibling(w); s != kNoWindow;
             s = windows.NextSibling(s), ++counted) {
            if (s == w) {
                position = counted;
                break;
            }
        }
        std::u16string number;
        for (char c : std::to_string(position)) {
            number += static_cast<char16_t>(c);
        }
        path = path.empty() ? number : number + u';' + path;
        w = windows.Parent(w);
        if (w == kNoWindow || windows.TopLevelOf(w) == w) {
            break;
        }
    }
    return path;
}

WindowDelivery::WindowDelivery(WindowSystem& windows, DeliveryOptions options,
                               DeliverySettingReader readSetting)
    : windows_(windows), options_(options), readSetting_(std::move(readSetting)) {}

void WindowDelivery::press(WindowHandle window, VirtualKey key) {
    windows_.KeyDown(window, key);
    windows_.KeyUp(window, key);
}

void WindowDelivery::SendFieldText(WindowHandle target, WindowHandle control, const std::u16string& text) {
    if (options_.keystrokes) {
        typeText(target, control, text);
    } else {
        setText(target, control, text);
    }
}

void WindowDelivery::setText(WindowHandle target, WindowHandle control, const std::u16string& text) {
    windows_.SetText(control, text);
    windows_.FocusControl(target, control);
    const std::u16string method = readSetting_(u"Aktarim", u"Aktarım Metodu 1-5", u"0");
    if (method == u"0") {
        press(control, VirtualKey::Tab);
    } else if (method == u"1") {
        windows_.KeyDown(control, VirtualKey::Tab);
    } else if (method == u"2") {
        windows_.SynthesiseKeyDown(VirtualKey::Return);
        windows_.SynthesiseKeyDown(VirtualKey::Tab);
    } else if (method == u"3") {
        windows_.KeyDown(target, VirtualKey::Return);
        windows_.KeyDown(target, VirtualKey::Tab);
    } else if (method == u"4") {
        windows_.KeyDown(target, VirtualKey::Return);
    } else if (method == u"5") {
        windows_.KeyDown(target, VirtualKey::Tab);
    }
}

void WindowDelivery::typeText(WindowHandle target, WindowHandle control, const std::u16string& text) {
    windows_.FocusControl(target, control);
    press(control, VirtualKey::Delete);
    if (options_.backspaceFirst) {
        for (int i = 0; i < kBackspacesBeforeTyping; ++i) {
            press(control, VirtualKey::Back);
        }
    }
    for (char16_t c : text) {
        const bool lowerAscii = c >= u'a' && c <= u'z';
        windows_.TypeCharacter(control,
                               options_.upperCase && lowerAscii ? static_cast<char16_t>(c - 0x20) : c);
    }
    if (options_.tabAfter) {
        press(control, VirtualKey::Tab);
        press(control, VirtualKey::Tab);
    }
}

void WindowDelivery::SelectByIndex(WindowHandle target, WindowHandle control, const std::u16string& text,
                                   const std::u16string& editName, bool tabAfter, bool enterAfter) {
    const int n = ParseDecimal(readSetting_(editName, text + u" SiraNosu", u"-1"), -1);
    if (n == -1) {
        return;
    }
    windows_.FocusControl(target, control);
    press(control, VirtualKey::Delete);
    for (int i = 0; i < n; ++i) {
        press(control, VirtualKey::Down);
    }
    if (tabAfter) {
        press(control, VirtualKey::Tab);
    }
    if (enterAfter) {
        press(control, VirtualKey::Return);
    }
}
