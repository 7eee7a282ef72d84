// Delivery into real programs' windows through the accessibility bus: a Qt form of the project's and
// a GTK form (yad). Runs in the desktop session of scripts/with-atspi.
#include "support/recording_window_system.h"
#include "transfer/window_delivery.h"
#include "transfer/window_system_atspi.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

// Xlib's None macro breaks GoogleTest's headers, so Xlib comes after them.
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on

namespace {

using Utf8 = RecordingWindowSystem;

// Polls FindTopLevel every 100 ms for up to 20 s and returns kNoWindow if the window never shows
// up, so callers must check the handle before using it.
WindowHandle waitForWindow(WindowSystem& windows, const std::u16string& cls, const std::u16string& caption) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000) {
        if (WindowHandle h = windows.FindTopLevel(cls, caption)) {
            return h;
        }
        QThread::msleep(100);
    }
    return kNoWindow;
}

// The target reacts to synthesised keys on its own time.
std::u16string waitForText(WindowSystem& windows, WindowHandle control, const std::u16string& expected) {
    // Reads the text every 50 ms for up to 5 s and returns the last text read even when it never
    // matched, so a failing expectation shows what the control actually held.
    QElapsedTimer timer;
    timer.start();
    std::u16string text;
    while (timer.elapsed() < 5000) {
        text = windows.Text(control);
        if (text == expected) {
            break;
        }
        QThread::msleep(50);
    }
    return text;
}

// The returned reader answers only the key "Aktarım Metodu 1-5" with the given method; every other
// key gets its default value.
DeliverySettingReader fixedMethod(std::u16string method) {
    return [method](const std::u16string&, const std::u16string& key, const std::u16string& def) {
        return key == u"Aktarım Metodu 1-5" ? method : def;
    };
}

// Opens its own display connection on each call, grabs a single pixel of the root window at screen
// coordinates, and frees the image and the connection before returning.
unsigned long pixelAt(int x, int y) {
    Display* d = XOpenDisplay(nullptr);
    XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    XCloseDisplay(d);
    return pixel;
}

// Each test gets a freshly started Qt form, found by class and caption; TearDown kills it so no
// text from one test leaks into the next.
class QtTarget : public ::testing::Test {
protected:
    void SetUp() override {
        target_.start(QStringLiteral(VIZOR_QT_TARGET), {});
        ASSERT_TRUE(target_.waitForStarted());
        window_ = waitForWindow(*windows_, u"misafirformu", u"Misafir Kayıt");
        ASSERT_NE(window_, kNoWindow) << "the Qt target did not appear on the accessibility bus";
    }
    void TearDown() override {
        target_.kill();
        target_.waitForFinished();
    }
    std::unique_ptr<WindowSystem> windows_ = CreateAtspiWindowSystem();
    QProcess target_;
    WindowHandle window_ = kNoWindow;
};

// An empty caption matches on the class alone, while a wrong caption or a wrong class yields
// kNoWindow.
TEST_F(QtTarget, FindsTheWindowByClassAloneOrWithItsCaption) {
    EXPECT_EQ(windows_->FindTopLevel(u"misafirformu", u""), window_);
    EXPECT_EQ(windows_->FindTopLevel(u"misafirformu", u"Başka Pencere"), kNoWindow);
    EXPECT_EQ(windows_->FindTopLevel(u"başkaprogram", u""), kNoWindow);
    EXPECT_EQ(windows_->Caption(window_), u"Misafir Kayıt");
    EXPECT_EQ(windows_->ClassName(window_), u"misafirformu");
}

TEST_F(QtTarget, PathsLeadToControlsAndBack) {
    // Paths are semicolon-separated child indexes; indexing past the last child or below a leaf
    // control gives kNoWindow rather than a nearby control.
    const WindowHandle name = ResolveControlPath(*windows_, window_, u"1;1");
    const WindowHandle list = ResolveControlPath(*windows_, window_, u"1;11");
    EXPECT_EQ(windows_->Caption(name), u"Adi");
    EXPECT_EQ(windows_->ClassName(name), u"Edit");
    EXPECT_EQ(windows_->ClassName(list), u"ComboBox");
    EXPECT_EQ(ComputeControlPath(*windows_, list), u"1;11");
    EXPECT_EQ(windows_->TopLevelOf(list), window_);
    EXPECT_EQ(ResolveControlPath(*windows_, window_, u"1;1;1"), kNoWindow);
    EXPECT_EQ(ResolveControlPath(*windows_, window_, u"1;13"), kNoWindow);

    // Every edit found under a point of the window is reached again by the path computed for it.
    int edits = 0;
    // Samples 36 points at x = 200 between y = 45 and 325; hits are counted per point, so an edit
    // under several points counts more than once toward the five.
    for (int y = 45; y < 330; y += 8) {
        const WindowHandle under = windows_->WindowAt({200, y});
        if (under != kNoWindow && windows_->ClassName(under) == u"Edit") {
            ++edits;
            EXPECT_EQ(ResolveControlPath(*windows_, window_, ComputeControlPath(*windows_, under)), under);
        }
    }
    EXPECT_GE(edits, 5);
}

TEST_F(QtTarget, SetTextDeliversTurkishLettersAndTheTargetKeepsThem) {
    // Default options with method "0" send each text as a whole, and the comparison reads it back
    // from the target rather than trusting the send.
    WindowDelivery delivery(*windows_, DeliveryOptions{}, fixedMethod(u"0"));
    const struct {
        std::u16string path, text;
    } fields[] = {{u"1;1", u"AYŞE ÇELİK"}, {u"1;3", u"ĞÜLİZ \"Öz\""}, {u"1;5", u"12051980"}};
    // The second text carries embedded quotes and the third only digits, so both special
    // characters and plain input must arrive unchanged.
    for (const auto& f : fields) {
        delivery.SendFieldText(window_, ResolveControlPath(*windows_, window_, f.path), f.text);
    }
    for (const auto& f : fields) {
        EXPECT_EQ(Utf8::utf8(windows_->Text(ResolveControlPath(*windows_, window_, f.path))),
                  Utf8::utf8(f.text));
    }
}

TEST_F(QtTarget, KeystrokeModeTypesIntoTheControl) {
    // backspaceFirst clears the "eski" set below before typing, so the expected result holds only
    // the typed text; waitForText is needed because the keys are handled asynchronously.
    DeliveryOptions typing;
    typing.keystrokes = true;
    typing.backspaceFirst = true;
    WindowDelivery delivery(*windows_, typing, fixedMethod(u"0"));
    const WindowHandle place = ResolveControlPath(*windows_, window_, u"1;7");
    windows_->SetText(place, u"eski");
    delivery.SendFieldText(window_, place, u"Şule İzmir");
    // Only a to z are upper-cased: the i of İzmir becomes the dotless I.
    EXPECT_EQ(Utf8::utf8(waitForText(*windows_, place, u"ŞULE İZMIR")), "ŞULE İZMIR");
}

TEST_F(QtTarget, OutlineIsDrawnAndTwoCallsRestoreTheScreen) {
    // Pixel (41, 41) has to lie on the outline: the first call must change it and the second must
    // restore it, so highlighting toggles; the 200 ms sleeps let the screen catch up.
    const unsigned long before = pixelAt(41, 41);
    windows_->HighlightWindow(window_);
    QThread::msleep(200);
    const unsigned long drawn = pixelAt(41, 41);
    windows_->HighlightWindow(window_);
    QThread::msleep(200);
    EXPECT_NE(drawn, before);
    EXPECT_EQ(pixelAt(41, 41), before);
}

TEST(GtkTarget, YadFormReceivesTheFieldsAndPrintsThem) {
    QProcess yad;
    // The three trailing empty arguments give the three fields empty starting values.
    yad.start(QStringLiteral("yad"), {QStringLiteral("--form"), QStringLiteral("--title=Misafir Formu"),
                                      QStringLiteral("--field=Adı"), QStringLiteral("--field=Soyadı"),
                                      QStringLiteral("--field=Not"), QString(), QString(), QString()});
    ASSERT_TRUE(yad.waitForStarted()) << "yad is missing (scripts/install-deps installs it)";
    auto windows = CreateAtspiWindowSystem();
    const WindowHandle window = waitForWindow(*windows, u"Yad", u"Misafir Formu");
    ASSERT_NE(window, kNoWindow);
    // GTK lists a grid's children last first: the first field's edit is the last but one child.
    const WindowHandle name = ResolveControlPath(*windows, window, u"1;1;1;1;5");
    const WindowHandle surname = ResolveControlPath(*windows, window, u"1;1;1;1;3");
    ASSERT_EQ(windows->ClassName(name), u"Edit");
    WindowDelivery delivery(*windows, DeliveryOptions{}, fixedMethod(u"0"));
    delivery.SendFieldText(window, name, u"AYŞE");
    delivery.SendFieldText(window, surname, u"ÇELİK");
    EXPECT_EQ(Utf8::utf8(windows->Text(name)), "AYŞE");
    // "OK" ends the form, which prints its fields.
    const WindowHandle ok = ResolveControlPath(*windows, window, u"1;2;2");
    ASSERT_EQ(windows->Caption(ok), u"OK");
    // Focusing the button first makes the Return press and release activate OK, after which yad
    // prints the fields joined by "|" with a trailing one, and the untouched Not field stays
    // empty.
    windows->FocusControl(window, ok);
    windows->KeyDown(ok, VirtualKey::Return);
    windows->KeyUp(ok, VirtualKey::Return);
    ASSERT_TRUE(yad.waitForFinished(10000));
    EXPECT_EQ(QString::fromUtf8(yad.readAllStandardOutput()).trimmed(), QStringLiteral("AYŞE|ÇELİK||"));
}

} // namespace
