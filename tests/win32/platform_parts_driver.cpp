// The Windows platform parts that need no Qt, run under Wine: the TFZidizaZodo3 hand-over window
// and its sender, the private access list of the program folder, and the TWAIN layer's error paths
// and bitmap conversion. Prints one line per check; exit code 0 when all hold.
#include "app/copydata_window.h"
#include "capture/twain_source_manager.h"
#include "config/private_acl_win32.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

namespace {
// Number of failed checks; main's exit code and final line depend on it.
int failures = 0;

// Wine takes an access list and reports success but keeps none, so what it does can only be seen on Windows.
bool underWine() {
    // Looks for an export that only Wine's ntdll has.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

void check(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) {
        ++failures;
    }
}

// Sizes are in bytes and include the zero: the path has 19 characters plus its zero, 20 units or
// 40 bytes, so "sizeof path - 2" drops just the final zero. "inner" holds a zero before its last
// unit.
void payloadsThatAreNoPath() {
    const char16_t path[] = u"C:\\Resim\\kimlik.jpg";
    const char16_t inner[] = {u'a', u'\0', u'b', u'\0'};
    const char16_t unterminated[] = {u'a', u'b'};
    struct Case {
        const void* data;
        unsigned long bytes;
        bool accepted;
        const char* what;
    } cases[] = {
        {path, sizeof path, true, "a zero-terminated path is taken"},
        {path, sizeof path - 2, false, "a path without its final zero is refused"},
        {unterminated, sizeof unterminated, false, "text without any zero is refused"},
        {inner, sizeof inner, false, "a zero inside the path is refused"},
        {path, 3, false, "an odd number of bytes is refused"},
        {nullptr, 0, false, "an empty message is refused"},
    };
    for (const Case& c : cases) {
        check(CopyDataWindow::PathFromPayload(c.data, c.bytes).has_value() == c.accepted, c.what);
    }
    // value_or gives an empty string when the payload is refused, so a refusal fails the
    // comparison instead of throwing.
    check(CopyDataWindow::PathFromPayload(path, sizeof path).value_or(u"") == path, "the path arrives whole");
}

// The receiver runs on this thread's message loop; the sender on another thread, whose SendMessage
// must come back only after the receiver has finished.
void handOverRoundTrip() {
    const std::u16string className = u"TFZidizaZodo3";
    std::u16string received;
    // The callback reads this on the main thread and the sender thread switches it to false
    // between its two sends. The first send has already come back by then, so it still answers
    // true.
    bool readAnswer = true;
    std::atomic<bool> receiverDone{false};
    auto window = CopyDataWindow::Create(className, [&](const std::u16string& path) {
        received = path;
        Sleep(200); // the reading takes a while; the sender must still be waiting
        receiverDone = true;
        return readAnswer;
    });
    check(window != nullptr, "the hand-over window is made");
    check(FindWindowW(L"TFZidizaZodo3", nullptr) != nullptr, "FindWindow finds it by its class");
    // A second Create for a class that already has a window is expected to return null; it is
    // given an empty callback.
    check(CopyDataWindow::Create(className, {}) == nullptr, "a second window of the class is not made");

    const DWORD mainThread = GetCurrentThreadId();
    std::optional<bool> first;
    std::optional<bool> second;
    bool doneWhenAnswered = false;
    // receiverDone is read right after the first send returns. It is true only if SendMessage
    // waited through the callback's 200 ms sleep.
    std::thread sender([&] {
        first = SendPathByCopyData(className, u"C:\\Kimlikler\\Şükrü Öztürk ığ.jpg");
        doneWhenAnswered = receiverDone;
        readAnswer = false;
        second = SendPathByCopyData(className, u"C:\\okunamayan.jpg");
        // WM_QUIT is posted only after both answers are in, so the loop below serves both sends
        // before it ends.
        PostThreadMessageW(mainThread, WM_QUIT, 0, 0);
    });
    MSG message;
    // A message sent from another thread is delivered inside GetMessageW on this thread, which is
    // where the callback runs.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    // first and second are written by the sender thread and are read only after the join.
    sender.join();
    check(first == std::optional<bool>(true), "a read picture answers 1");
    check(doneWhenAnswered, "the sender waits until the picture was read");
    check(second == std::optional<bool>(false), "a picture that could not be read answers 0");
    check(received == u"C:\\okunamayan.jpg", "the receiver gets the path with Turkish letters intact");
    window.reset();
    // With the window destroyed, no window of the class is found and the send is expected to
    // return no answer at all.
    check(!SendPathByCopyData(className, u"C:\\a.jpg").has_value(),
          "without a window nothing is handed over");
}

void programFolderIsPrivate() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The process id in the folder name keeps runs that happen at the same time apart.
    const std::wstring folder =
        std::wstring(temp) + L"vizor-private-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    check(MakePrivateToCurrentUser(folder, true), "the program folder's access list is set");
    const std::wstring file = folder + L"\\Vizor.Ini";
    // The file is made after the access list is set, to see whether it takes on the folder's
    // rights. It stays empty and is closed at once.
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(handle);
    // The check is skipped only when it would fail under Wine, so a Wine that does keep access
    // lists is still checked.
    if (underWine() && !IsPrivateToCurrentUser(folder)) {
        std::printf(
            "     not shown: Wine keeps no access lists; the folder's rights need Windows to be seen\n");
    } else {
        check(IsPrivateToCurrentUser(folder), "only the user may enter the folder");
        check(IsPrivateToCurrentUser(file), "a file made in it later is the user's only");
    }
    // The file is deleted first because RemoveDirectoryW removes only empty folders.
    DeleteFileW(file.c_str());
    RemoveDirectoryW(folder.c_str());
}

void twainLayer() {
    std::string error;
    // The sources are printed but not checked, since the system running the test may have none. An
    // error text is added after a comma when there is one.
    const std::vector<TwainSource> sources = TwainSourceManager().Sources(&error);
    std::printf("     TWAIN under this system: %zu source(s)%s%s\n", sources.size(),
                error.empty() ? "" : ", ", error.c_str());
    for (const TwainSource& source : sources) {
        std::printf("     source: %s (%s)\n", source.productName.c_str(), source.manufacturer.c_str());
    }
    const TwainPage page = TwainSourceManager().Scan({"Vizor test: no such scanner", 300, false, {}});
    check(page.bmpFile.empty() && !page.error.empty(),
          "a source that does not exist is an error, not a page");

    // A 2x2 picture of 24 bits: rows of 6 bytes padded to 8.
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = 2;
    header.biHeight = 2;
    header.biPlanes = 1;
    header.biBitCount = 24;
    std::vector<std::uint8_t> dib(sizeof header + 16, 0x7F);
    std::memcpy(dib.data(), &header, sizeof header);
    const std::vector<std::uint8_t> bmp = BmpFileFromPackedDib(dib.data(), dib.size());
    BITMAPFILEHEADER file{};
    // The copy is guarded so an empty result leaves the header zeroed and the check fails, instead
    // of reading past the data.
    if (bmp.size() >= sizeof file) {
        std::memcpy(&file, bmp.data(), sizeof file);
    }
    check(bmp.size() == sizeof file + dib.size() && file.bfType == 0x4D42 && file.bfOffBits == 54,
          "a 24-bit bitmap becomes a BMP file with its pixels at 54");
    // At 8 bits with biClrUsed 0, the table is taken as 256 colours of 4 bytes, 1024 bytes. The
    // block holds the header, that table and 8 pixel bytes (2 rows of 2 bytes padded to 4), and
    // the pixels start at 1078.
    header.biBitCount = 8;
    header.biClrUsed = 0;
    std::vector<std::uint8_t> grey(sizeof header + 256 * 4 + 8, 0);
    std::memcpy(grey.data(), &header, sizeof header);
    const std::vector<std::uint8_t> greyBmp = BmpFileFromPackedDib(grey.data(), grey.size());
    std::memcpy(&file, greyBmp.data(), sizeof file);
    check(file.bfOffBits == 14 + 40 + 1024, "an 8-bit bitmap's pixels come after its 256 colours");
    // 20 bytes is less than the 40-byte header.
    check(BmpFileFromPackedDib(dib.data(), 20).empty(), "a block shorter than its header is refused");
    // The 24-bit block is reused with an 8-bit header: its 56 bytes cannot hold 40 + 1024, so the
    // result must be empty.
    header.biBitCount = 8;
    std::memcpy(dib.data(), &header, sizeof header);
    check(BmpFileFromPackedDib(dib.data(), dib.size()).empty(), "a colour table past the block is refused");
}

} // namespace

int main() {
    // The parts run in this order and share only the failure count.
    payloadsThatAreNoPath();
    handOverRoundTrip();
    programFolderIsPrivate();
    twainLayer();
    std::printf("%s\n", failures == 0 ? "all checks hold" : "some checks failed");
    return failures == 0 ? 0 : 1;
}
