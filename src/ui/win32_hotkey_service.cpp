#include "ui/hotkey_service.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <windows.h>

namespace {

// The same choices as the X11 grab: 0 Print Screen, 1 Ctrl+Alt+T, 2 Ctrl+W, 3 Ctrl+S.
bool keyForChoice(int choice, UINT* key, UINT* modifiers) {
    switch (choice) {
    case 0:
        *key = VK_SNAPSHOT;
        *modifiers = 0;
        return true;
    case 1:
        *key = 'T';
        *modifiers = MOD_CONTROL | MOD_ALT;
        return true;
    case 2:
        *key = 'W';
        *modifiers = MOD_CONTROL;
        return true;
    case 3:
        *key = 'S';
        *modifiers = MOD_CONTROL;
        return true;
    default:
        return false;
    }
}

// A thread hotkey: Windows posts WM_HOTKEY to the GUI thread's queue, where Qt's dispatcher shows
// it to the native event filters before anything else.
class Win32Hotkey : public HotkeyService, public QAbstractNativeEventFilter {
public:
    explicit Win32Hotkey(QObject* parent) : HotkeyService(parent) { qGuiApp->installNativeEventFilter(this); }
    ~Win32Hotkey() override { unregisterHotkey(); }

    bool registerHotkey(int choice) override {
        unregisterHotkey();
        UINT key = 0;
        UINT modifiers = 0;
        if (!keyForChoice(choice, &key, &modifiers)) {
            return false;
        }
        // Held keys would repeat the scan command; MOD_NOREPEAT sends one press.
        registered_ = RegisterHotKey(nullptr, kHotkeyId, modifiers | MOD_NOREPEAT, key) != 0;
        return registered_;
    }

    void unregisterHotkey() override {
        if (registered_) {
            UnregisterHotKey(nullptr, kHotkeyId);
            registered_ = false;
        }
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (!registered_ || eventType != "windows_generic_MSG") {
            return false;
        }
        const auto* msg = static_cast<const MSG*>(message);
        if (msg->message != WM_HOTKEY || msg->wParam != kHotkeyId) {
            return false;
        }
        Q_EMIT pressed();
        return true;
    }

private:
    // Ids of application hotkeys lie between 0x0000 and 0xBFFF.
    static constexpr int kHotkeyId = 0x5649;
    bool registered_ = false;
};

} // namespace

HotkeyService* CreateWin32HotkeyService(QObject* parent) {
    return new Win32Hotkey(parent);
}
