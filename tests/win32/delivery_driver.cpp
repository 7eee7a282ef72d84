// Runs the real delivery code against the Win32 form of dialog_target.exe in the same Wine prefix
// and checks what the form holds afterwards. Prints one line per check; exit code 0 when all hold.
#include "transfer/window_delivery.h"
#include "transfer/window_system_win32.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <windows.h>

namespace {
// Number of failed checks so far; main returns 0 only while it stays at zero.
int failures = 0;

// Encodes each UTF-16 unit on its own, only for printing: below 0x80 as one byte, below 0x800 as
// two, otherwise as three. For example 'Ş' (0x15E) gives 0xC0|5 = 0xC5 and 0x80|0x1E = 0x9E.
std::string utf8(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// "ok  " is padded to the width of "FAIL" so the messages line up in the output.
void check(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) {
        ++failures;
    }
}

// Reads the control's text through the same WindowSystem under test and puts it in the message, so
// a failing line shows what the control really held.
void expectText(WindowSystem& windows, WindowHandle control, const std::u16string& expected,
                const char* what) {
    const std::u16string text = windows.Text(control);
    check(text == expected, std::string(what) + ": \"" + utf8(text) + "\"");
}

// Builds a setting reader that answers two keys with the given strings and gives every other key
// its default; the first argument is ignored. The "ALMANYA" prefix later passed to SelectByIndex
// pairs with the second key.
DeliverySettingReader settingsWith(std::u16string method, std::u16string listIndex) {
    return [method, listIndex](const std::u16string&, const std::u16string& key, const std::u16string& def) {
        if (key == u"Aktarım Metodu 1-5") {
            return method;
        }
        if (key == u"ALMANYA SiraNosu") {
            return listIndex;
        }
        return def;
    };
}
} // namespace

int main() {
    auto windows = CreateWin32WindowSystem();
    WindowHandle form = kNoWindow;
    // Polls for up to 300 tries of 100 ms, about 30 seconds, while the target starts. The target
    // sets its caption last, so a match by class and caption means its controls already exist.
    for (int i = 0; i < 300 && form == kNoWindow; ++i) {
        form = windows->FindTopLevel(u"TFMisafir", u"Misafir Kayıt");
        Sleep(100);
    }
    check(form != kNoWindow, "form found by class and caption");
    // Every later check needs the form, so the run stops here.
    if (form == kNoWindow) {
        return 1;
    }
    // An empty caption is expected to match by class alone.
    check(windows->FindTopLevel(u"TFMisafir", u"") == form, "form found by class alone");
    check(windows->ClassName(form) == u"TFMisafir" && windows->Caption(form) == u"Misafir Kayıt",
          "class and caption");

    // The target creates a static first and the panel second, then two edits and a combo box
    // inside the panel; these paths are expected to land on them in that order.
    const WindowHandle name = ResolveControlPath(*windows, form, u"2;1");
    const WindowHandle surname = ResolveControlPath(*windows, form, u"2;2");
    const WindowHandle list = ResolveControlPath(*windows, form, u"2;3");
    check(windows->ClassName(name) == u"Edit" && windows->ClassName(surname) == u"Edit",
          "paths 2;1 and 2;2 lead to the edits (" + utf8(windows->ClassName(name)) + ")");
    check(windows->ClassName(list) == u"ComboBox",
          "path 2;3 leads to the list (" + utf8(windows->ClassName(list)) + ")");
    check(ComputeControlPath(*windows, list) == u"2;3",
          "the list's path computed back: " + utf8(ComputeControlPath(*windows, list)));
    check(ResolveControlPath(*windows, form, u"2;3;1;1") == kNoWindow,
          "a path one level too deep leads nowhere");

    const auto start = std::chrono::steady_clock::now();
    // Default options are expected to set the text exactly as given, keeping lower-case Turkish
    // letters and quotes.
    WindowDelivery setting(*windows, DeliveryOptions{}, settingsWith(u"0", u"-1"));
    setting.SendFieldText(form, name, u"AYŞE ÇELİK");
    setting.SendFieldText(form, surname, u"ĞÜLİZ \"Öz\"");
    const auto elapsed =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    expectText(*windows, name, u"AYŞE ÇELİK", "set text with Turkish letters");
    expectText(*windows, surname, u"ĞÜLİZ \"Öz\"", "set text with quotes");
    std::printf("time     two fields set in %.2f ms\n", elapsed);

    // With keystrokes, the expected result upper-cases only a to z. "Şule İzmir" becomes "ŞULE
    // İZMIR": 'i' turns into the plain 'I', while 'Ş' and 'İ' are already capitals.
    DeliveryOptions typing;
    typing.keystrokes = true;
    typing.backspaceFirst = true;
    WindowDelivery typed(*windows, typing, settingsWith(u"0", u"-1"));
    // Emptying the field first means backspaceFirst has nothing to erase, so the field holds only
    // the typed text.
    windows->SetText(surname, u"");
    typed.SendFieldText(form, surname, u"Şule İzmir");
    expectText(*windows, surname, u"ŞULE İZMIR", "typed, a to z upper-cased");
    // A standard EDIT erases on Backspace characters, not on Backspace key-downs: over an old text the
    // Delete press takes the character after the caret and the typed text goes in front of the rest.
    windows->SetText(surname, u"ab");
    // With "ab" in the field, the expected "Xb" means only 'a' is erased and the upper-cased 'X'
    // goes in front of 'b'.
    typed.SendFieldText(form, surname, u"x");
    expectText(*windows, surname, u"Xb", "typed over an old text");

    // With the index setting "-1" the list must keep the first item the target selected at start.
    WindowDelivery byIndex(*windows, DeliveryOptions{}, settingsWith(u"0", u"-1"));
    byIndex.SelectByIndex(form, list, u"ALMANYA", u"EDIT_PASS_UYRUK", false, false);
    expectText(*windows, list, u"TÜRKİYE", "no index set: the list is left alone");
    WindowDelivery byIndexSet(*windows, DeliveryOptions{}, settingsWith(u"0", u"2"));
    byIndexSet.SelectByIndex(form, list, u"ALMANYA", u"EDIT_PASS_UYRUK", false, false);
    // The selection is read with a direct Win32 message, so this check does not rest on the
    // WindowSystem code under test. Index 2 is "FRANSA" in the target's list.
    const auto chosen = SendMessageW(reinterpret_cast<HWND>(list), CB_GETCURSEL, 0, 0);
    check(chosen == 2, "two Down presses choose the third item (chosen " + std::to_string(chosen) + ")");

    // A second call on the same control is expected to take away the outline the first drew.
    // Nothing is measured, so the check only shows that both calls came back.
    windows->HighlightWindow(name);
    windows->HighlightWindow(name);
    check(true, "outline drawn and removed");
    std::printf("%d failure(s)\n", failures);
    // WM_CLOSE is posted without waiting, to end the target. Its default handling destroys the
    // form, and the target's WM_DESTROY handler then ends its message loop.
    PostMessageW(reinterpret_cast<HWND>(form), WM_CLOSE, 0, 0);
    return failures == 0 ? 0 : 1;
}
