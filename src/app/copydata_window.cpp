/*
 * Win32 side of the path rendezvous. Create registers the class and makes a hidden tool window
 * whose procedure finds its Impl through GWLP_USERDATA, stored from the creation parameter on
 * WM_NCCREATE; a WM_COPYDATA payload is checked by PathFromPayload and handed to the receiver,
 * whose answer becomes the message result. SendPathByCopyData is the sending side: it finds the
 * window by class and sends the path with its terminating zero. The destructor destroys the window
 * and unregisters the class only when a window was made.
 */
#include "app/copydata_window.h"

#include <windows.h>

namespace {

// Longer than any Windows path, even one with the \\?\ prefix.
constexpr unsigned long kMaxPathBytes = 32768 * sizeof(char16_t);

// Relies on wchar_t being 16 bits on Windows, the same width as char16_t.
const wchar_t* wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

} // namespace

struct CopyDataWindow::Impl {
    std::u16string className;
    Receiver receiver;
    HWND window = nullptr;
    // The class is registered and unregistered with this same module handle.
    HINSTANCE instance = GetModuleHandleW(nullptr);

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // Messages before WM_NCCREATE find no user data, so self stays null and they go to
        // DefWindowProcW.
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<Impl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_COPYDATA && self != nullptr) {
            const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            const std::optional<std::u16string> path = PathFromPayload(copy->lpData, copy->cbData);
            // Result 1 only when the payload is a valid path, a receiver is set and it returns
            // true; anything else answers 0.
            return path && self->receiver && self->receiver(*path) ? 1 : 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
};

std::unique_ptr<CopyDataWindow> CopyDataWindow::Create(const std::u16string& className, Receiver receiver) {
    std::unique_ptr<CopyDataWindow> made(new CopyDataWindow);
    // Impl lives on the heap, so the &impl passed as the creation parameter stays valid when the
    // unique_ptr made is returned and moved.
    made->impl_ = std::make_unique<Impl>();
    Impl& impl = *made->impl_;
    impl.className = className;
    impl.receiver = std::move(receiver);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &Impl::Procedure;
    windowClass.hInstance = impl.instance;
    // The name points into impl.className, which lives as long as the registration does.
    windowClass.lpszClassName = wide(impl.className);
    if (RegisterClassW(&windowClass) == 0) {
        return nullptr;
    }
    // A top-level window that is never shown: FindWindow sees it, the task bar does not.
    impl.window = CreateWindowExW(WS_EX_TOOLWINDOW, wide(impl.className), L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                  nullptr, impl.instance, &impl);
    if (impl.window == nullptr) {
        // Unregistering here lets a later Create register the class again.
        UnregisterClassW(wide(impl.className), impl.instance);
        return nullptr;
    }
    return made;
}

CopyDataWindow::~CopyDataWindow() {
    // A failed Create returns with no window, and any class it registered is already unregistered,
    // so only a made window needs both steps.
    if (impl_ && impl_->window != nullptr) {
        DestroyWindow(impl_->window);
        UnregisterClassW(wide(impl_->className), impl_->instance);
    }
}

std::optional<std::u16string> CopyDataWindow::PathFromPayload(const void* data, unsigned long bytes) {
    // Rejects payloads shorter than one UTF-16 unit, of an odd byte count, or over 32768 units.
    if (data == nullptr || bytes < sizeof(char16_t) || bytes % sizeof(char16_t) != 0 ||
        bytes > kMaxPathBytes) {
        return std::nullopt;
    }
    const auto* text = static_cast<const char16_t*>(data);
    // Example: 8 bytes give 4 units, so the path is 3 units long and unit 3 must be the zero.
    const std::size_t length = bytes / sizeof(char16_t) - 1;
    if (text[length] != u'\0') {
        return std::nullopt;
    }
    std::u16string path(text, length);
    // A zero inside the path would cut it short in Win32 calls, so it is refused.
    if (path.find(u'\0') != std::u16string::npos) {
        return std::nullopt;
    }
    return path;
}

std::optional<bool> SendPathByCopyData(const std::u16string& className, const std::u16string& path) {
    const HWND window = FindWindowW(wide(className), nullptr);
    if (window == nullptr) {
        return std::nullopt;
    }
    COPYDATASTRUCT copy{};
    // Counts the terminating zero, as PathFromPayload requires: "C:\a" is 4 units, so 10 bytes.
    copy.cbData = static_cast<DWORD>((path.size() + 1) * sizeof(char16_t));
    copy.lpData = const_cast<char16_t*>(path.c_str());
    // SendMessage waits however long the reading takes, as the programs that use this rendezvous do.
    return SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy)) == 1;
}
