#include "transfer/window_system_atspi.h"

#include <QString>
#include <atspi/atspi.h>
#include <cstdlib>
#include <map>
#include <optional>
#include <unistd.h>
#include <unordered_map>
#include <vector>
// Xlib's macros (None, Bool, Status) come last so they cannot clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>

namespace {

std::string utf8(const std::u16string& text) {
    return QString::fromStdU16String(text).toStdString();
}

std::u16string utf16(const char* text) {
    return text ? QString::fromUtf8(text).toStdU16String() : std::u16string();
}

// Owns a GLib string or object returned with full transfer.
std::u16string takeString(gchar* text) {
    std::u16string result = utf16(text);
    g_free(text);
    return result;
}

template <typename T> struct GObjectRef {
    T* p = nullptr;
    explicit GObjectRef(T* object) : p(object) {}
    ~GObjectRef() {
        if (p) {
            g_object_unref(p);
        }
    }
    GObjectRef(const GObjectRef&) = delete;
    GObjectRef& operator=(const GObjectRef&) = delete;
    explicit operator bool() const { return p != nullptr; }
};

// The caption of a top-level X window: _NET_WM_NAME in UTF-8, else WM_NAME.
std::u16string xCaption(Display* d, Window w) {
    Atom utf8String = XInternAtom(d, "UTF8_STRING", False);
    Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8String, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        std::u16string caption = utf16(reinterpret_cast<const char*>(data));
        XFree(data);
        return caption;
    }
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        std::u16string caption = QString::fromLocal8Bit(name).toStdU16String();
        XFree(name);
        return caption;
    }
    return {};
}

std::optional<unsigned long> xPid(Display* d, Window w) {
    Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) !=
            Success ||
        !data) {
        return std::nullopt;
    }
    std::optional<unsigned long> pid;
    if (count == 1 && format == 32) {
        pid = *reinterpret_cast<unsigned long*>(data);
    }
    XFree(data);
    return pid;
}

std::optional<std::u16string> xClass(Display* d, Window w) {
    XClassHint hint{};
    if (!XGetClassHint(d, w, &hint)) {
        return std::nullopt;
    }
    std::u16string cls = utf16(hint.res_class);
    XFree(hint.res_name);
    XFree(hint.res_class);
    return cls;
}

struct XTopLevel {
    Window window = 0;
    std::u16string className;
    std::u16string caption;
    unsigned long pid = 0;
};

bool isViewable(Display* d, Window w) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(d, w, &attributes) && attributes.map_state == IsViewable;
}

// The client window (the one with WM_CLASS) at or below w: itself without a window manager, the
// reparented child with one.
std::optional<XTopLevel> clientOf(Display* d, Window w, int depth = 0) {
    if (auto cls = xClass(d, w)) {
        auto pid = xPid(d, w);
        if (!pid) {
            return std::nullopt;
        }
        return XTopLevel{w, *cls, xCaption(d, w), *pid};
    }
    if (depth > 2) {
        return std::nullopt;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::optional<XTopLevel> found;
    if (XQueryTree(d, w, &root, &parent, &children, &count)) {
        for (unsigned int i = count; i-- > 0 && !found;) {
            if (isViewable(d, children[i])) {
                found = clientOf(d, children[i], depth + 1);
            }
        }
        XFree(children);
    }
    return found;
}

// Viewable top-level clients, topmost first.
std::vector<XTopLevel> xTopLevels(Display* d) {
    std::vector<XTopLevel> result;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) {
        return result;
    }
    for (unsigned int i = count; i-- > 0;) {
        if (isViewable(d, children[i])) {
            if (auto client = clientOf(d, children[i])) {
                result.push_back(*client);
            }
        }
    }
    XFree(children);
    return result;
}

KeySym keySymOf(VirtualKey key) {
    switch (key) {
    case VirtualKey::Back:
        return XK_BackSpace;
    case VirtualKey::Tab:
        return XK_Tab;
    case VirtualKey::Return:
        return XK_Return;
    case VirtualKey::Down:
        return XK_Down;
    case VirtualKey::Delete:
        return XK_Delete;
    }
    return XK_Tab;
}

class AtspiWindowSystem : public WindowSystem {
public:
    AtspiWindowSystem() {
        atspi_init();
        display_ = XOpenDisplay(nullptr);
    }
    ~AtspiWindowSystem() override {
        for (auto& [handle, strips] : outlines_) {
            for (Window strip : strips) {
                XDestroyWindow(display_, strip);
            }
        }
        if (display_) {
            XCloseDisplay(display_);
        }
        for (AtspiAccessible* object : objects_) {
            g_object_unref(object);
        }
    }

    WindowHandle FindTopLevel(const std::u16string& className, const std::u16string& caption) override {
        if (!display_) {
            return kNoWindow;
        }
        for (const XTopLevel& top : xTopLevels(display_)) {
            if (top.className == className && (caption.empty() || top.caption == caption)) {
                if (WindowHandle h = accessibleWindowOf(top)) {
                    return h;
                }
            }
        }
        return kNoWindow;
    }

    WindowHandle FirstChild(WindowHandle w) override {
        AtspiAccessible* o = object(w);
        return o ? take(atspi_accessible_get_child_at_index(o, 0, nullptr)) : kNoWindow;
    }

    WindowHandle FirstSibling(WindowHandle w) override {
        AtspiAccessible* o = object(w);
        if (!o) {
            return kNoWindow;
        }
        GObjectRef<AtspiAccessible> parent(atspi_accessible_get_parent(o, nullptr));
        return parent ? take(atspi_accessible_get_child_at_index(parent.p, 0, nullptr)) : kNoWindow;
    }

    WindowHandle NextSibling(WindowHandle w) override {
        AtspiAccessible* o = object(w);
        if (!o) {
            return kNoWindow;
        }
        const gint index = atspi_accessible_get_index_in_parent(o, nullptr);
        GObjectRef<AtspiAccessible> parent(atspi_accessible_get_parent(o, nullptr));
        if (!parent || index < 0 || index + 1 >= atspi_accessible_get_child_count(parent.p, nullptr)) {
            return kNoWindow;
        }
        return take(atspi_accessible_get_child_at_index(parent.p, index + 1, nullptr));
    }

    // One call instead of a walk along the siblings, each step of which costs a round trip.
    WindowHandle NthChild(WindowHandle w, int position) override {
        AtspiAccessible* o = object(w);
        return o ? take(atspi_accessible_get_child_at_index(o, position > 1 ? position - 1 : 0, nullptr))
                 : kNoWindow;
    }

    WindowHandle Parent(WindowHandle w) override {
        AtspiAccessible* o = object(w);
        return o ? take(atspi_accessible_get_parent(o, nullptr)) : kNoWindow;
    }

    WindowHandle TopLevelOf(WindowHandle w) override {
        AtspiAccessible* o = object(w);
        if (!o || isApplicationOrDesktop(o)) {
            return w;
        }
        WindowHandle current = w;
        while (true) {
            GObjectRef<AtspiAccessible> parent(atspi_accessible_get_parent(object(current), nullptr));
            if (!parent || isApplicationOrDesktop(parent.p)) {
                return current;
            }
            current = take(static_cast<AtspiAccessible*>(g_object_ref(parent.p)));
        }
    }

    WindowHandle WindowAt(ScreenPoint p) override {
        if (!display_) {
            return kNoWindow;
        }
        for (const XTopLevel& top : xTopLevels(display_)) {
            if (!contains(top.window, p)) {
                continue;
            }
            WindowHandle current = accessibleWindowOf(top);
            // The accessible at a point is a direct child only: go down level by level.
            for (int depth = 0; current != kNoWindow && depth < 64; ++depth) {
                GObjectRef<AtspiComponent> component(atspi_accessible_get_component_iface(object(current)));
                if (!component) {
                    break;
                }
                AtspiAccessible* child = atspi_component_get_accessible_at_point(
                    component.p, p.x, p.y, ATSPI_COORD_TYPE_SCREEN, nullptr);
                if (!child) {
                    break;
                }
                const WindowHandle next = take(child);
                if (next == current) {
                    break;
                }
                current = next;
            }
            return current;
        }
        return kNoWindow;
    }

    std::u16string Caption(WindowHandle w) override {
        AtspiAccessible* o = object(w);
        return o ? takeString(atspi_accessible_get_name(o, nullptr)) : std::u16string();
    }

    std::u16string ClassName(WindowHandle w) override {
        AtspiAccessible* o = object(w);
        if (!o) {
            return {};
        }
        if (TopLevelOf(w) == w) {
            if (auto top = xWindowOf(w)) {
                return top->className;
            }
        }
        if (GObjectRef<AtspiEditableText> editable(atspi_accessible_get_editable_text_iface(o)); editable) {
            return u"Edit";
        }
        // "push button" becomes "PushButton".
        std::u16string role = takeString(atspi_accessible_get_role_name(o, nullptr));
        std::u16string name;
        bool upper = true;
        for (char16_t c : role) {
            if (c == u' ') {
                upper = true;
                continue;
            }
            name += upper && c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 0x20) : c;
            upper = false;
        }
        return name;
    }

    std::u16string RealClassName(WindowHandle w) override { return ClassName(w); }

    void SetText(WindowHandle c, const std::u16string& text) override {
        AtspiAccessible* o = object(c);
        if (!o) {
            return;
        }
        if (GObjectRef<AtspiEditableText> editable(atspi_accessible_get_editable_text_iface(o)); editable) {
            atspi_editable_text_set_text_contents(editable.p, utf8(text).c_str(), nullptr);
        }
    }

    void FocusControl(WindowHandle, WindowHandle c) override { focus(c); }

    void KeyDown(WindowHandle w, VirtualKey key) override { sendKey(w, key, ATSPI_KEY_PRESS); }
    void KeyUp(WindowHandle w, VirtualKey key) override { sendKey(w, key, ATSPI_KEY_RELEASE); }

    void TypeCharacter(WindowHandle w, char16_t character) override {
        if (w == kNoWindow) {
            return;
        }
        focusUnlessFocused(w);
        const std::string typed = utf8(std::u16string(1, character));
        atspi_generate_keyboard_event(0, typed.c_str(), ATSPI_KEY_STRING, nullptr);
    }

    void SynthesiseKeyDown(VirtualKey key) override { pressKeyCode(key, ATSPI_KEY_PRESS); }

    void BringToTop(WindowHandle w) override {
        if (auto top = xWindowOf(TopLevelOf(w))) {
            XRaiseWindow(display_, top->window);
            XFlush(display_);
        }
    }

    void HighlightWindow(WindowHandle w) override {
        if (w == kNoWindow || !display_) {
            return;
        }
        if (auto it = outlines_.find(w); it != outlines_.end()) {
            for (Window strip : it->second) {
                XDestroyWindow(display_, strip);
            }
            outlines_.erase(it);
            XFlush(display_);
            return;
        }
        GObjectRef<AtspiComponent> component(atspi_accessible_get_component_iface(object(w)));
        if (!component) {
            return;
        }
        AtspiRect* r = atspi_component_get_extents(component.p, ATSPI_COORD_TYPE_SCREEN, nullptr);
        if (!r) {
            return;
        }
        const int x = r->x, y = r->y, width = r->width, height = r->height;
        g_free(r);
        if (width <= 0 || height <= 0) {
            return;
        }
        const int b = width < 6 || height < 6 ? 1 : 3;
        const struct {
            int x, y, w, h;
        } strips[] = {{0, 0, width, b},
                      {0, b, b, height - b},
                      {b, height - b, width - b, b},
                      {width - b, b, b, height - 2 * b}};
        std::vector<Window>& made = outlines_[w];
        for (const auto& s : strips) {
            if (s.w <= 0 || s.h <= 0) {
                continue;
            }
            made.push_back(strip(x + s.x, y + s.y, s.w, s.h));
        }
        XFlush(display_);
    }

    std::u16string Text(WindowHandle c) override {
        AtspiAccessible* o = object(c);
        if (!o) {
            return {};
        }
        if (GObjectRef<AtspiText> text(atspi_accessible_get_text_iface(o)); text) {
            return takeString(atspi_text_get_text(text.p, 0, -1, nullptr));
        }
        return Caption(c);
    }

private:
    // A handle for an accessible returned with full transfer; the same object keeps its handle.
    WindowHandle take(AtspiAccessible* o) {
        if (!o) {
            return kNoWindow;
        }
        if (auto it = handles_.find(o); it != handles_.end()) {
            g_object_unref(o);
            return it->second;
        }
        objects_.push_back(o);
        const WindowHandle h = objects_.size();
        handles_[o] = h;
        return h;
    }

    AtspiAccessible* object(WindowHandle h) const {
        return h == kNoWindow || h > objects_.size() ? nullptr : objects_[h - 1];
    }

    static bool isApplicationOrDesktop(AtspiAccessible* o) {
        const AtspiRole role = atspi_accessible_get_role(o, nullptr);
        return role == ATSPI_ROLE_APPLICATION || role == ATSPI_ROLE_DESKTOP_FRAME;
    }

    // The accessible window of an X top-level: the application of its process, then the window that
    // bears its caption (the first window when none does).
    WindowHandle accessibleWindowOf(const XTopLevel& top) {
        if (top.pid == static_cast<unsigned long>(getpid())) {
            return kNoWindow;
        }
        GObjectRef<AtspiAccessible> desktop(atspi_get_desktop(0));
        const gint apps = atspi_accessible_get_child_count(desktop.p, nullptr);
        for (gint i = 0; i < apps; ++i) {
            GObjectRef<AtspiAccessible> app(atspi_accessible_get_child_at_index(desktop.p, i, nullptr));
            if (!app || atspi_accessible_get_process_id(app.p, nullptr) != top.pid) {
                continue;
            }
            const gint windows = atspi_accessible_get_child_count(app.p, nullptr);
            WindowHandle first = kNoWindow;
            for (gint k = 0; k < windows; ++k) {
                const WindowHandle h = take(atspi_accessible_get_child_at_index(app.p, k, nullptr));
                if (first == kNoWindow) {
                    first = h;
                }
                if (h != kNoWindow && Caption(h) == top.caption) {
                    return h;
                }
            }
            return first;
        }
        return kNoWindow;
    }

    // The X top-level of an accessible top-level window: same process, same caption.
    std::optional<XTopLevel> xWindowOf(WindowHandle w) {
        AtspiAccessible* o = object(w);
        if (!o || !display_) {
            return std::nullopt;
        }
        const unsigned long pid = atspi_accessible_get_process_id(o, nullptr);
        const std::u16string caption = Caption(w);
        std::optional<XTopLevel> samePid;
        for (const XTopLevel& top : xTopLevels(display_)) {
            if (top.pid == pid) {
                if (top.caption == caption) {
                    return top;
                }
                if (!samePid) {
                    samePid = top;
                }
            }
        }
        return samePid;
    }

    bool contains(Window w, ScreenPoint p) const {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(display_, w, &a)) {
            return false;
        }
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
        return p.x >= x && p.y >= y && p.x < x + a.width && p.y < y + a.height;
    }

    Window strip(int x, int y, int width, int height) {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = 0xFF2020;
        const Window w =
            XCreateWindow(display_, DefaultRootWindow(display_), x, y, width, height, 0, CopyFromParent,
                          InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
        // The pointer passes through, so the window under the pointer is never the outline.
        XShapeCombineRectangles(display_, w, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
        XMapRaised(display_, w);
        return w;
    }

    void focus(WindowHandle c) {
        AtspiAccessible* o = object(c);
        if (!o) {
            return;
        }
        focused_ = c;
        GObjectRef<AtspiComponent> component(atspi_accessible_get_component_iface(o));
        if (!component) {
            return;
        }
        atspi_component_grab_focus(component.p, nullptr);
        if (hasFocus(o)) {
            return;
        }
        // Some toolkits answer the focus request without moving the focus; a click on the control's
        // centre moves it (and the pointer, which the keyboard focus follows without a window manager).
        if (AtspiRect* r = atspi_component_get_extents(component.p, ATSPI_COORD_TYPE_SCREEN, nullptr)) {
            atspi_generate_mouse_event(r->x + r->width / 2, r->y + r->height / 2, "b1c", nullptr);
            g_free(r);
        }
    }

    void focusUnlessFocused(WindowHandle w) {
        if (w != focused_ && TopLevelOf(w) != w) {
            focus(w);
        }
    }

    static bool hasFocus(AtspiAccessible* o) {
        GObjectRef<AtspiStateSet> states(atspi_accessible_get_state_set(o));
        return states && atspi_state_set_contains(states.p, ATSPI_STATE_FOCUSED);
    }

    void sendKey(WindowHandle w, VirtualKey key, AtspiKeySynthType type) {
        if (w == kNoWindow) {
            return;
        }
        focusUnlessFocused(w);
        pressKeyCode(key, type);
        if (type == ATSPI_KEY_RELEASE && (key == VirtualKey::Tab || key == VirtualKey::Return)) {
            // The key may move the focus elsewhere.
            focused_ = kNoWindow;
        }
    }

    void pressKeyCode(VirtualKey key, AtspiKeySynthType type) {
        if (!display_) {
            return;
        }
        const KeyCode code = XKeysymToKeycode(display_, keySymOf(key));
        atspi_generate_keyboard_event(code, nullptr, type, nullptr);
    }

    Display* display_ = nullptr;
    std::vector<AtspiAccessible*> objects_;
    std::unordered_map<AtspiAccessible*, WindowHandle> handles_;
    std::map<WindowHandle, std::vector<Window>> outlines_;
    WindowHandle focused_ = kNoWindow;
};

// Without a session bus there is no accessibility bus to ask, and asking would start a bus of its own.
class NoDesktopWindowSystem : public WindowSystem {
public:
    WindowHandle FindTopLevel(const std::u16string&, const std::u16string&) override { return kNoWindow; }
    WindowHandle FirstChild(WindowHandle) override { return kNoWindow; }
    WindowHandle FirstSibling(WindowHandle) override { return kNoWindow; }
    WindowHandle NextSibling(WindowHandle) override { return kNoWindow; }
    WindowHandle Parent(WindowHandle) override { return kNoWindow; }
    WindowHandle TopLevelOf(WindowHandle) override { return kNoWindow; }
    WindowHandle WindowAt(ScreenPoint) override { return kNoWindow; }
    std::u16string Caption(WindowHandle) override { return {}; }
    std::u16string ClassName(WindowHandle) override { return {}; }
    std::u16string RealClassName(WindowHandle) override { return {}; }
    void SetText(WindowHandle, const std::u16string&) override {}
    void FocusControl(WindowHandle, WindowHandle) override {}
    void KeyDown(WindowHandle, VirtualKey) override {}
    void KeyUp(WindowHandle, VirtualKey) override {}
    void TypeCharacter(WindowHandle, char16_t) override {}
    void SynthesiseKeyDown(VirtualKey) override {}
    void BringToTop(WindowHandle) override {}
    void HighlightWindow(WindowHandle) override {}
    std::u16string Text(WindowHandle) override { return {}; }
};

} // namespace

std::unique_ptr<WindowSystem> CreateAtspiWindowSystem() {
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS") || !std::getenv("DISPLAY")) {
        return std::make_unique<NoDesktopWindowSystem>();
    }
    return std::make_unique<AtspiWindowSystem>();
}

std::unique_ptr<WindowSystem> CreatePlatformWindowSystem() {
    return CreateAtspiWindowSystem();
}
