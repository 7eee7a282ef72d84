#include "transfer/window_system_win32.h"

#include <windows.h>

namespace {

constexpr int kNameLimit = 256;

HWND hwnd(WindowHandle h) {
    return reinterpret_cast<HWND>(h);
}

WindowHandle handle(HWND w) {
    return reinterpret_cast<WindowHandle>(w);
}

const wchar_t* wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

std::u16string fromBuffer(const wchar_t* buffer, int length) {
    return std::u16string(reinterpret_cast<const char16_t*>(buffer), length > 0 ? length : 0);
}

class Win32WindowSystem : public WindowSystem {
public:
    WindowHandle FindTopLevel(const std::u16string& className, const std::u16string& caption) override {
        return handle(FindWindowW(wide(className), caption.empty() ? nullptr : wide(caption)));
    }
    WindowHandle FirstChild(WindowHandle w) override {
        return w ? handle(GetWindow(hwnd(w), GW_CHILD)) : kNoWindow;
    }
    WindowHandle FirstSibling(WindowHandle w) override {
        return w ? handle(GetWindow(hwnd(w), GW_HWNDFIRST)) : kNoWindow;
    }
    WindowHandle NextSibling(WindowHandle w) override {
        return w ? handle(GetWindow(hwnd(w), GW_HWNDNEXT)) : kNoWindow;
    }
    WindowHandle Parent(WindowHandle w) override {
        return w ? handle(GetAncestor(hwnd(w), GA_PARENT)) : kNoWindow;
    }
    WindowHandle TopLevelOf(WindowHandle w) override {
        return w ? handle(GetAncestor(hwnd(w), GA_ROOT)) : kNoWindow;
    }
    WindowHandle WindowAt(ScreenPoint p) override { return handle(WindowFromPoint(POINT{p.x, p.y})); }

    std::u16string Caption(WindowHandle w) override {
        wchar_t buffer[kNameLimit] = {};
        return fromBuffer(buffer, GetWindowTextW(hwnd(w), buffer, kNameLimit - 1));
    }
    std::u16string ClassName(WindowHandle w) override {
        wchar_t buffer[kNameLimit] = {};
        return fromBuffer(buffer, GetClassNameW(hwnd(w), buffer, kNameLimit - 1));
    }
    std::u16string RealClassName(WindowHandle w) override {
        wchar_t buffer[kNameLimit] = {};
        return fromBuffer(buffer, static_cast<int>(RealGetWindowClassW(hwnd(w), buffer, kNameLimit - 1)));
    }

    void SetText(WindowHandle c, const std::u16string& text) override {
        SendMessageW(hwnd(c), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide(text)));
    }
    void FocusControl(WindowHandle w, WindowHandle c) override {
        SendMessageW(hwnd(w), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hwnd(c)), 1);
    }
    void KeyDown(WindowHandle w, VirtualKey key) override {
        SendMessageW(hwnd(w), WM_KEYDOWN, static_cast<WPARAM>(key), 0);
    }
    void KeyUp(WindowHandle w, VirtualKey key) override {
        SendMessageW(hwnd(w), WM_KEYUP, static_cast<WPARAM>(key), 0);
    }
    void TypeCharacter(WindowHandle w, char16_t character) override {
        SendMessageW(hwnd(w), WM_CHAR, static_cast<WPARAM>(character), 0);
    }
    void SynthesiseKeyDown(VirtualKey key) override { keybd_event(static_cast<BYTE>(key), 0, 0, 0); }
    void BringToTop(WindowHandle w) override { BringWindowToTop(hwnd(w)); }

    // Four inverted strips that do not overlap, so a second call restores every pixel.
    void HighlightWindow(WindowHandle w) override {
        if (!w) {
            return;
        }
        RECT r{};
        GetWindowRect(hwnd(w), &r);
        const int width = r.right - r.left;
        const int height = r.bottom - r.top;
        const int b = height < 6 || width < 6 ? 1 : 3;
        HDC dc = GetWindowDC(hwnd(w));
        if (!dc) {
            return;
        }
        const RECT strips[] = {{0, 0, width, b},
                               {0, b, b, height},
                               {b, height - b, width, height},
                               {width - b, b, width, height - b}};
        for (const RECT& strip : strips) {
            InvertRect(dc, &strip);
        }
        ReleaseDC(hwnd(w), dc);
    }

    std::u16string Text(WindowHandle c) override {
        const auto length = SendMessageW(hwnd(c), WM_GETTEXTLENGTH, 0, 0);
        std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
        const auto copied =
            SendMessageW(hwnd(c), WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(copied));
        return text;
    }
};

} // namespace

std::unique_ptr<WindowSystem> CreateWin32WindowSystem() {
    return std::make_unique<Win32WindowSystem>();
}

std::unique_ptr<WindowSystem> CreatePlatformWindowSystem() {
    return CreateWin32WindowSystem();
}
