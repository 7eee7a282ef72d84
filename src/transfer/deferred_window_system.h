#pragma once

#include "transfer/window_system.h"

#include <functional>
#include <memory>

// A window system made on first use: connecting to the desktop's accessibility bus costs time and
// needs a session, which a desk that never transfers does not have to have.
class DeferredWindowSystem : public WindowSystem {
public:
    explicit DeferredWindowSystem(std::function<std::unique_ptr<WindowSystem>()> make)
        : make_(std::move(make)) {}

    // Puts another window system in place of the one that would be made (tests use a fake).
    void replace(std::unique_ptr<WindowSystem> real) { real_ = std::move(real); }

    WindowSystem& real() {
        if (!real_) {
            real_ = make_();
        }
        return *real_;
    }

    WindowHandle FindTopLevel(const std::u16string& c, const std::u16string& t) override {
        return real().FindTopLevel(c, t);
    }
    WindowHandle FirstChild(WindowHandle w) override { return real().FirstChild(w); }
    WindowHandle FirstSibling(WindowHandle w) override { return real().FirstSibling(w); }
    WindowHandle NextSibling(WindowHandle w) override { return real().NextSibling(w); }
    WindowHandle NthChild(WindowHandle w, int position) override { return real().NthChild(w, position); }
    WindowHandle Parent(WindowHandle w) override { return real().Parent(w); }
    WindowHandle TopLevelOf(WindowHandle w) override { return real().TopLevelOf(w); }
    WindowHandle WindowAt(ScreenPoint p) override { return real().WindowAt(p); }
    std::u16string Caption(WindowHandle w) override { return real().Caption(w); }
    std::u16string ClassName(WindowHandle w) override { return real().ClassName(w); }
    std::u16string RealClassName(WindowHandle w) override { return real().RealClassName(w); }
    void SetText(WindowHandle c, const std::u16string& t) override { real().SetText(c, t); }
    void FocusControl(WindowHandle w, WindowHandle c) override { real().FocusControl(w, c); }
    void KeyDown(WindowHandle w, VirtualKey k) override { real().KeyDown(w, k); }
    void KeyUp(WindowHandle w, VirtualKey k) override { real().KeyUp(w, k); }
    void TypeCharacter(WindowHandle w, char16_t c) override { real().TypeCharacter(w, c); }
    void SynthesiseKeyDown(VirtualKey k) override { real().SynthesiseKeyDown(k); }
    void BringToTop(WindowHandle w) override { real().BringToTop(w); }
    void HighlightWindow(WindowHandle w) override { real().HighlightWindow(w); }
    std::u16string Text(WindowHandle c) override { return real().Text(c); }

private:
    std::function<std::unique_ptr<WindowSystem>()> make_;
    std::unique_ptr<WindowSystem> real_;
};
