/*
 * An in-memory window tree that implements WindowSystem for tests. Windows are created with add()
 * and positioned with placeAt(); each handle is its 1-based position in nodes_, so later windows
 * always get larger handles. The tree queries read that state, while SetText, TypeCharacter and
 * the focus, key and raise calls append one line each to ops_ in call order, so a test can compare
 * the whole sequence. Only SetText and TypeCharacter also change a node's stored text, and
 * HighlightWindow keeps its own list of highlighted handles.
 */
#pragma once

#include "transfer/window_system.h"

#include <map>
#include <string>
#include <vector>

// An in-memory window tree that records every operation in order, one readable line each
// ("SetText 5 AYŞE", "KeyDown 5 Tab", "Char 5 A", "Focus 1 5", "Synth Return").
class RecordingWindowSystem : public WindowSystem {
public:
    struct Node {
        std::u16string className;
        std::u16string caption;
        std::u16string text;
        WindowHandle parent = kNoWindow;
        std::vector<WindowHandle> children;
        // topLeft, width and height stay unset and zero until placeAt() is called, and a
        // zero-sized node never matches in WindowAt().
        ScreenPoint topLeft;
        int width = 0, height = 0;
    };

    // A top-level window, or a child appended after its parent's other children.
    WindowHandle add(WindowHandle parent, std::u16string className, std::u16string caption = {}) {
        Node node;
        node.className = std::move(className);
        node.caption = std::move(caption);
        node.parent = parent;
        nodes_.push_back(node);
        // The handle is the new size of nodes_, so the first window gets 1 and node(h) reads
        // nodes_[h - 1].
        const WindowHandle h = nodes_.size();
        (parent == kNoWindow ? topLevels_ : nodes_[parent - 1].children).push_back(h);
        return h;
    }
    Node& node(WindowHandle h) { return nodes_.at(h - 1); }
    void placeAt(WindowHandle h, ScreenPoint topLeft, int width, int height) {
        node(h).topLeft = topLeft;
        node(h).width = width;
        node(h).height = height;
    }
    // Returned as a non-const reference so a test can clear or trim the log between steps.
    std::vector<std::string>& operations() { return ops_; }
    const std::vector<WindowHandle>& highlighted() const { return highlighted_; }

    WindowHandle FindTopLevel(const std::u16string& className, const std::u16string& caption) override {
        for (WindowHandle h : topLevels_) {
            // An empty caption matches any caption; the first match in creation order wins.
            if (node(h).className == className && (caption.empty() || node(h).caption == caption)) {
                return h;
            }
        }
        return kNoWindow;
    }
    WindowHandle FirstChild(WindowHandle w) override {
        return valid(w) && !node(w).children.empty() ? node(w).children.front() : kNoWindow;
    }
    WindowHandle FirstSibling(WindowHandle w) override {
        if (!valid(w)) {
            return kNoWindow;
        }
        const auto& level = siblingsOf(w);
        return level.empty() ? kNoWindow : level.front();
    }
    WindowHandle NextSibling(WindowHandle w) override {
        if (!valid(w)) {
            return kNoWindow;
        }
        const auto& level = siblingsOf(w);
        // The search stops one short of the end, so the last sibling or an unknown handle gives
        // kNoWindow.
        for (std::size_t i = 0; i + 1 < level.size(); ++i) {
            if (level[i] == w) {
                return level[i + 1];
            }
        }
        return kNoWindow;
    }
    WindowHandle Parent(WindowHandle w) override { return valid(w) ? node(w).parent : kNoWindow; }
    WindowHandle TopLevelOf(WindowHandle w) override {
        // Climbs parents until one has none; an invalid handle comes back unchanged.
        while (valid(w) && node(w).parent != kNoWindow) {
            w = node(w).parent;
        }
        return w;
    }
    // The innermost placed window that holds the point; later children lie above earlier ones.
    WindowHandle WindowAt(ScreenPoint p) override {
        WindowHandle found = kNoWindow;
        // Every node is tested in handle order and the last hit wins; a child is created after its
        // parent, so it has the larger handle. Example: parent 1 at (0,0) sized 100x100 and child
        // 2 at (10,10) sized 20x20; the point (15,15) hits both, and found ends as 2.
        for (WindowHandle h = 1; h <= nodes_.size(); ++h) {
            const Node& n = node(h);
            if (p.x >= n.topLeft.x && p.y >= n.topLeft.y && p.x < n.topLeft.x + n.width &&
                p.y < n.topLeft.y + n.height) {
                found = h;
            }
        }
        return found;
    }
    std::u16string Caption(WindowHandle w) override { return valid(w) ? node(w).caption : std::u16string(); }
    std::u16string ClassName(WindowHandle w) override {
        return valid(w) ? node(w).className : std::u16string();
    }
    std::u16string RealClassName(WindowHandle w) override { return ClassName(w); }

    void SetText(WindowHandle c, const std::u16string& text) override {
        // The call is logged even for an unknown handle, but text is stored only for a valid one.
        log("SetText " + std::to_string(c) + " " + utf8(text));
        if (valid(c)) {
            node(c).text = text;
        }
    }
    void FocusControl(WindowHandle w, WindowHandle c) override {
        log("Focus " + std::to_string(w) + " " + std::to_string(c));
    }
    void KeyDown(WindowHandle w, VirtualKey k) override {
        log("KeyDown " + std::to_string(w) + " " + keyName(k));
    }
    void KeyUp(WindowHandle w, VirtualKey k) override {
        log("KeyUp " + std::to_string(w) + " " + keyName(k));
    }
    void TypeCharacter(WindowHandle w, char16_t c) override {
        log("Char " + std::to_string(w) + " " + utf8(std::u16string(1, c)));
        if (valid(w)) {
            // Each typed character is appended, so a sequence of calls builds the text one
            // character at a time.
            node(w).text += c;
        }
    }
    void SynthesiseKeyDown(VirtualKey k) override { log("Synth " + keyName(k)); }
    void BringToTop(WindowHandle w) override { log("BringToTop " + std::to_string(w)); }
    void HighlightWindow(WindowHandle w) override {
        if (w == kNoWindow) {
            return;
        }
        // A second call for the same handle removes it again, so highlighting toggles.
        for (auto it = highlighted_.begin(); it != highlighted_.end(); ++it) {
            if (*it == w) {
                highlighted_.erase(it);
                return;
            }
        }
        highlighted_.push_back(w);
    }
    std::u16string Text(WindowHandle c) override { return valid(c) ? node(c).text : std::u16string(); }

    static std::string utf8(const std::u16string& s) {
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            char32_t c = s[i];
            // A high surrogate followed by another unit is joined with it into one code point.
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as four
            // bytes.
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size()) {
                c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
            }
            if (c < 0x80) {
                out += static_cast<char>(c);
            } else if (c < 0x800) {
                // Example: Ş is U+015E, giving 0xC0 | 5 = C5 and 0x80 | 0x1E = 9E.
                out += static_cast<char>(0xC0 | (c >> 6));
                out += static_cast<char>(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                out += static_cast<char>(0xE0 | (c >> 12));
                out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                out += static_cast<char>(0xF0 | (c >> 18));
                out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
                out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return out;
    }

private:
    // Handle values above the number of nodes are rejected here; node() itself would throw through
    // at().
    bool valid(WindowHandle w) const { return w != kNoWindow && w <= nodes_.size(); }
    const std::vector<WindowHandle>& siblingsOf(WindowHandle w) {
        return node(w).parent == kNoWindow ? topLevels_ : node(node(w).parent).children;
    }
    void log(std::string line) { ops_.push_back(std::move(line)); }
    static std::string keyName(VirtualKey k) {
        switch (k) {
        case VirtualKey::Back:
            return "Back";
        case VirtualKey::Tab:
            return "Tab";
        case VirtualKey::Return:
            return "Return";
        case VirtualKey::Down:
            return "Down";
        case VirtualKey::Delete:
            return "Delete";
        }
        // Keys outside the switch are logged as "?".
        return "?";
    }

    std::vector<Node> nodes_;
    std::vector<WindowHandle> topLevels_;
    std::vector<std::string> ops_;
    std::vector<WindowHandle> highlighted_;
};
