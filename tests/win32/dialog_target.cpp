// Another program's form under Windows, as a target for the delivery test: a window of class
// "TFMisafir" captioned "Misafir Kayıt" holding a panel with two EDITs and a COMBOBOX.
#include <initializer_list>
#include <windows.h>

namespace {
// The panel has its own class only so the controls sit one level below the form; it does no
// handling of its own.
LRESULT CALLBACK panelProc(HWND w, UINT message, WPARAM wp, LPARAM lp) {
    return DefWindowProcW(w, message, wp, lp);
}

// Destroying the form posts WM_QUIT, which ends the loop in wWinMain and the process. Default
// handling of the driver's WM_CLOSE leads here.
LRESULT CALLBACK formProc(HWND w, UINT message, WPARAM wp, LPARAM lp) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(w, message, wp, lp);
}

// The result of RegisterClassW is ignored. COLOR_BTNFACE + 1 is the Win32 form for using a system
// colour as the class brush.
void registerClass(const wchar_t* name, WNDPROC proc) {
    WNDCLASSW c{};
    c.lpfnWndProc = proc;
    c.hInstance = GetModuleHandleW(nullptr);
    c.lpszClassName = name;
    c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    RegisterClassW(&c);
}
} // namespace

extern "C" int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    registerClass(L"TFMisafir", formProc);
    registerClass(L"TPanel", panelProc);
    // The form is created with an empty caption; the caption is set at the end.
    HWND form = CreateWindowExW(0, L"TFMisafir", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 360, 220,
                                nullptr, nullptr, instance, nullptr);
    // The static is the form's first child, which makes the panel the second; the driver's paths
    // that start with "2" depend on this order.
    CreateWindowExW(0, L"STATIC", L"Misafir", WS_CHILD | WS_VISIBLE, 10, 5, 200, 20, form, nullptr, instance,
                    nullptr);
    HWND panel = CreateWindowExW(0, L"TPanel", L"", WS_CHILD | WS_VISIBLE, 10, 30, 320, 140, form, nullptr,
                                 instance, nullptr);
    CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0,
                    300, 24, panel, nullptr, instance, nullptr);
    CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0,
                    30, 300, 24, panel, nullptr, instance, nullptr);
    // CBS_DROPDOWNLIST allows no typing into the list, so the selection changes only by choosing
    // an item, for example by key presses.
    HWND list = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0,
                                60, 300, 120, panel, nullptr, instance, nullptr);
    // This order fixes the indices the driver checks: 0 is TÜRKİYE and 2 is FRANSA.
    for (const wchar_t* item : {L"T\u00dcRK\u0130YE", L"ALMANYA", L"FRANSA", L"\u0130TALYA"}) {
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    // Selects the first item so the list starts out showing TÜRKİYE.
    SendMessageW(list, CB_SETCURSEL, 0, 0);
    // The caption comes last, so a search by caption finds the form complete.
    SetWindowTextW(form, L"Misafir Kay\u0131t");
    MSG message;
    // The "> 0" test ends the loop both on WM_QUIT (0) and on an error (-1).
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
