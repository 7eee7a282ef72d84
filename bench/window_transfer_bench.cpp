// Time of a typical window transfer over the accessibility bus: 20 fields delivered in set-text mode
// (text, focus, Tab press, as the transfer sends them) into the project's Qt form, by the delivery
// code from the control paths, against the same calls made directly with the AT-SPI library on
// accessibles looked up once. Run it in a desktop session: scripts/with-atspi.
#include "transfer/window_delivery.h"
#include "transfer/window_system_atspi.h"

#include <QProcess>
#include <QThread>
#include <algorithm>
#include <atspi/atspi.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>
// clang-format off
#include <X11/Xlib.h>
#include <X11/keysym.h>
// clang-format on

namespace {
// Number of fields the form is started with (passed as --fields) and the count each timed loop
// writes.
constexpr int kFields = 20;

// Sorts a copy and takes the element at size/2, so an even count gives the upper middle value. It
// needs a non-empty vector; the loop in main always supplies exactly `rounds` entries, which is at
// least 1.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Field 1 gives "1;1" and field 20 gives "1;39". The byte-by-byte widening to UTF-16 is correct
// only because the path holds ASCII alone.
std::u16string pathOf(int field) {
    const std::string path = "1;" + std::to_string(2 * field - 1);
    return std::u16string(path.begin(), path.end());
}

// Scans the desktop's applications for the one whose process id matches and returns that
// application's first child, or nullptr. The returned reference is the caller's to unref.
AtspiAccessible* formOfProcess(qint64 pid) {
    AtspiAccessible* desktop = atspi_get_desktop(0);
    AtspiAccessible* found = nullptr;
    // Stops at the first match; each application reference and the desktop are released whether or
    // not they matched.
    for (int i = 0; i < atspi_accessible_get_child_count(desktop, nullptr) && !found; ++i) {
        AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
        if (app && atspi_accessible_get_process_id(app, nullptr) == pid) {
            found = atspi_accessible_get_child_at_index(app, 0, nullptr);
        }
        if (app) {
            g_object_unref(app);
        }
    }
    g_object_unref(desktop);
    return found;
}
} // namespace

int main(int argc, char** argv) {
    // A zero or negative argument is raised to 1; the default is 15.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    QProcess target;
    target.start(QStringLiteral(VIZOR_QT_TARGET), {QStringLiteral("--fields"), QString::number(kFields)});
    if (!target.waitForStarted()) {
        std::fprintf(stderr, "the Qt form did not start\n");
        return 1;
    }
    auto windows = CreateAtspiWindowSystem();
    WindowHandle form = kNoWindow;
    // Polls up to 200 times, 100 ms apart (about 20 seconds), for the form to appear on the bus.
    for (int i = 0; i < 200 && form == kNoWindow; ++i) {
        form = windows->FindTopLevel(u"misafirformu", u"Misafir Kayıt");
        QThread::msleep(100);
    }
    AtspiAccessible* direct = formOfProcess(target.processId());
    if (form == kNoWindow || !direct) {
        std::fprintf(stderr, "the Qt form is not on the accessibility bus (run under scripts/with-atspi)\n");
        return 1;
    }
    // The reference looks its edits up once and keeps them.
    AtspiAccessible* panel = atspi_accessible_get_child_at_index(direct, 0, nullptr);
    std::vector<AtspiAccessible*> edits;
    for (int i = 1; i <= kFields; ++i) {
        edits.push_back(atspi_accessible_get_child_at_index(panel, 2 * i - 2, nullptr));
    }
    Display* display = XOpenDisplay(nullptr);
    // The Tab keycode is looked up once and reused for every press and release in the reference
    // loop.
    const KeyCode tab = XKeysymToKeycode(display, XK_Tab);

    // The lambda returns its third argument unchanged.
    WindowDelivery delivery(
        *windows, DeliveryOptions{},
        [](const std::u16string&, const std::u16string&, const std::u16string& def) { return def; });
    std::vector<double> ours, reference;
    // Runs rounds+1 rounds because round 0 is dropped at the end, leaving `rounds` samples in each
    // vector.
    for (int round = 0; round <= rounds; ++round) {
        const std::u16string text =
            u"AYŞE ÇELİK " + std::u16string(1, static_cast<char16_t>(u'A' + round % 26));
        // The AT-SPI set-text call takes a UTF-8 C string, so the text is converted once per round
        // outside the timed loops.
        const std::string utf8 = QString::fromStdU16String(text).toStdString();
        auto start = std::chrono::steady_clock::now();
        for (int i = 1; i <= kFields; ++i) {
            // The control path is resolved on every call inside the timed loop, while the
            // reference reuses the accessibles it cached earlier.
            delivery.SendFieldText(form, ResolveControlPath(*windows, form, pathOf(i)), text);
        }
        const double oursMs = millisecondsSince(start);
        start = std::chrono::steady_clock::now();
        for (AtspiAccessible* edit : edits) {
            AtspiEditableText* editable = atspi_accessible_get_editable_text_iface(edit);
            atspi_editable_text_set_text_contents(editable, utf8.c_str(), nullptr);
            g_object_unref(editable);
            AtspiComponent* component = atspi_accessible_get_component_iface(edit);
            atspi_component_grab_focus(component, nullptr);
            g_object_unref(component);
            atspi_generate_keyboard_event(tab, nullptr, ATSPI_KEY_PRESS, nullptr);
            atspi_generate_keyboard_event(tab, nullptr, ATSPI_KEY_RELEASE, nullptr);
        }
        const double referenceMs = millisecondsSince(start);
        if (round > 0) { // the first round warms the caches up
            ours.push_back(oursMs);
            reference.push_back(referenceMs);
        }
    }
    // The last field is read after the final round, and the process exit code depends on this
    // check.
    const bool delivered =
        windows->Text(ResolveControlPath(*windows, form, pathOf(kFields))).starts_with(u"AYŞE");
    std::printf("%d fields, set-text mode, %d rounds (medians)\n", kFields, rounds);
    std::printf("reference (direct AT-SPI calls): %7.2f ms  %5.2f ms/field\n", median(reference),
                median(reference) / kFields);
    std::printf("ours (paths + delivery):          %7.2f ms  %5.2f ms/field\n", median(ours),
                median(ours) / kFields);
    std::printf("ratio ours / reference:           %7.2f\n", median(ours) / median(reference));
    std::printf("values read back: %s\n", delivered ? "yes" : "NO");
    // Releases the references taken by the child lookups before the display closes and the form is
    // stopped.
    for (AtspiAccessible* edit : edits) {
        g_object_unref(edit);
    }
    g_object_unref(panel);
    g_object_unref(direct);
    XCloseDisplay(display);
    target.kill();
    target.waitForFinished();
    return delivered ? 0 : 1;
}
