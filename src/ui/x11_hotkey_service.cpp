/*
 * Registers one global hotkey on an X11 display by grabbing a key on the root window through XCB,
 * and turns each matching key press into the pressed() signal. The constructor takes Qt's X11
 * display and connection and installs the object as a native event filter only when a connection
 * exists. registerHotkey maps a choice number to a keysym and modifiers, converts the keysym to a
 * keycode with Xlib, and grabs it once for each lock-key combination. nativeEventFilter then
 * matches incoming presses against the stored root window, keycode and modifiers. A keycode_ of
 * zero means nothing is registered, and unregisterHotkey releases every grab and resets it.
 */
#include "ui/hotkey_service.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

struct KeyChoice {
    KeySym key;
    uint16_t modifiers;
};

// Maps the hotkey choice 0–3 to a keysym and the modifiers that must be held; for example, 1 gives
// T with Control and Mod1. Any other number returns false and leaves out unchanged.
bool keyForChoice(int choice, KeyChoice* out) {
    switch (choice) {
    case 0:
        *out = {XK_Print, 0};
        return true;
    case 1:
        *out = {XK_T, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1};
        return true;
    case 2:
        *out = {XK_W, XCB_MOD_MASK_CONTROL};
        return true;
    case 3:
        *out = {XK_S, XCB_MOD_MASK_CONTROL};
        return true;
    default:
        return false;
    }
}

// Caps Lock and Num Lock must not stop the hotkey, so each grab is repeated with them.
const std::vector<uint16_t> kLockVariants = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                             XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// Only these modifiers are compared when a press arrives, so the lock bits added by the grab
// variants drop out. Ctrl+W with Caps Lock reports Control|Lock, which masks to Control and equals
// modifiers_ for choice 2.
constexpr uint16_t kRelevantModifiers =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

class X11Hotkey : public HotkeyService, public QAbstractNativeEventFilter {
public:
    explicit X11Hotkey(QObject* parent) : HotkeyService(parent) {
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
            display_ = x11->display();
            connection_ = x11->connection();
        }
        if (connection_) {
            qGuiApp->installNativeEventFilter(this);
        }
    }
    ~X11Hotkey() override { unregisterHotkey(); }

    bool registerHotkey(int choice) override {
        // Releases any earlier grab first, so changing the choice never leaves the old key
        // grabbed.
        unregisterHotkey();
        KeyChoice key{};
        if (!connection_ || !keyForChoice(choice, &key)) {
            return false;
        }
        // XKeysymToKeycode gives 0 when no key on the current keyboard map produces the keysym;
        // that case returns false with nothing grabbed.
        keycode_ = XKeysymToKeycode(display_, key.key);
        modifiers_ = key.modifiers;
        if (keycode_ == 0) {
            return false;
        }
        // The grab goes on the first screen's root window, and nativeEventFilter accepts only
        // presses reported for this same window.
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        bool ok = true;
        for (uint16_t lock : kLockVariants) {
            // The checked request together with xcb_request_check waits for the server's answer,
            // so a refused grab is seen here; the returned error is heap memory the caller frees.
            xcb_void_cookie_t cookie = xcb_grab_key_checked(
                connection_, 1, root_, modifiers_ | lock, keycode_, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
                free(error);
                ok = false;
            }
        }
        // One failed variant undoes all of them, so the grabs either all hold or none do.
        if (!ok) {
            unregisterHotkey();
        }
        return ok;
    }

    void unregisterHotkey() override {
        if (!connection_ || keycode_ == 0) {
            return;
        }
        for (uint16_t lock : kLockVariants) {
            xcb_ungrab_key(connection_, keycode_, root_, modifiers_ | lock);
        }
        // Ungrabs expect no reply, so the flush is what sends them to the server now.
        xcb_flush(connection_);
        keycode_ = 0;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (keycode_ == 0 || eventType != "xcb_generic_event_t") {
            return false;
        }
        auto* event = static_cast<xcb_generic_event_t*>(message);
        // The high bit of response_type marks events sent by another client; masking it off lets
        // those key presses match as well.
        if ((event->response_type & ~0x80) != XCB_KEY_PRESS) {
            return false;
        }
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        if (key->event != root_ || key->detail != keycode_ ||
            (key->state & kRelevantModifiers) != modifiers_) {
            return false;
        }
        Q_EMIT pressed();
        return true;
    }

private:
    Display* display_ = nullptr;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_keycode_t keycode_ = 0;
    uint16_t modifiers_ = 0;
};

} // namespace

HotkeyService* CreateX11HotkeyService(QObject* parent) {
    return new X11Hotkey(parent);
}
