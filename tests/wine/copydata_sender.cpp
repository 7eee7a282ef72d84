// A hotel program's side of the hand-over, for the tests under Wine: waits up to SECONDS for the
// window of class TFZidizaZodo3, hands PATH over by WM_COPYDATA and says what came back.
// Exit code 0 when the picture was read, 1 when it was not, 2 when no window came up.
// Usage: copydata_sender.exe SECONDS PATH
#include "app/copydata_window.h"

#include <cstdio>
#include <cwchar>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: copydata_sender.exe SECONDS PATH\n");
        return 2;
    }
    const ULONGLONG deadline = GetTickCount64() + 1000ULL * std::wcstoul(argv[1], nullptr, 10);
    while (FindWindowW(L"TFZidizaZodo3", nullptr) == nullptr) {
        if (GetTickCount64() > deadline) {
            std::printf("no window of class TFZidizaZodo3\n");
            return 2;
        }
        Sleep(250); // the window shows up when the program has started; polled up to the deadline
    }
    const std::u16string path(reinterpret_cast<const char16_t*>(argv[2]));
    const std::optional<bool> read = SendPathByCopyData(u"TFZidizaZodo3", path);
    std::printf("hand-over answered %s\n", !read ? "nothing" : *read ? "1 (read)" : "0 (not read)");
    return !read ? 2 : *read ? 0 : 1;
}
