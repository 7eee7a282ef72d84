#include "support/recording_window_system.h"
#include "transfer/window_delivery.h"

#include <gtest/gtest.h>
#include <map>

namespace {
using Ops = std::vector<std::string>;

// Settings as the delivery reads them: a missing key is written back with its default.
struct SettingsMap {
    std::map<std::pair<std::u16string, std::u16string>, std::u16string> values;
    DeliverySettingReader reader() {
        return [this](const std::u16string& section, const std::u16string& key, const std::u16string& def) {
            return values.try_emplace({section, key}, def).first->second;
        };
    }
};

// Target window 1 with two groups; the second group holds a panel whose 4th child is the edit.
struct TargetTree {
    RecordingWindowSystem w;
    WindowHandle target, group1, group2, panel, edit4;
    TargetTree() {
        target = w.add(kNoWindow, u"TForm1", u"Misafir");
        group1 = w.add(target, u"Group");
        w.add(group1, u"Edit");
        group2 = w.add(target, u"Group");
        panel = w.add(group2, u"Panel");
        w.add(group2, u"Button");
        for (int i = 1; i <= 4; ++i) {
            edit4 = w.add(panel, i == 3 ? u"ComboBox" : u"Edit");
        }
    }
};

TEST(ResolveControlPath, FollowsPositionsAmongSiblings) {
    TargetTree t;
    const WindowHandle firstOfPanel = t.w.FirstChild(t.panel);
    const WindowHandle firstOfGroup1 = t.w.FirstChild(t.group1);
    const struct {
        std::u16string path;
        WindowHandle expected;
    } cases[] = {
        {u"2;1;4", t.edit4},         {u"2;0;4", t.edit4}, // 0 counts as the first child
        {u"2;x;4", t.edit4},                              // so does an element that is not a number
        {u"2; 1 ;-3", firstOfPanel},                      // k of 1 or less: the first child
        {u"2;1;4;1", kNoWindow},                          // one element more than the tree holds
        {u"3;1", kNoWindow},                              // no third child: null, and null stays null
        {u"2;1;5", kNoWindow},       {u"", t.group1},     // an empty path is one empty element
        {u"1;1", firstOfGroup1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResolveControlPath(t.w, t.target, c.path), c.expected)
            << RecordingWindowSystem::utf8(c.path);
    }
    EXPECT_EQ(ResolveControlPath(t.w, kNoWindow, u"1"), kNoWindow);
}

TEST(ComputeControlPath, WritesPositionsOutermostFirstAndResolvesBack) {
    TargetTree t;
    EXPECT_EQ(ComputeControlPath(t.w, t.edit4), u"2;1;4");
    EXPECT_EQ(ComputeControlPath(t.w, t.group2), u"2");
    for (WindowHandle h = 2; h <= 10; ++h) {
        EXPECT_EQ(ResolveControlPath(t.w, t.target, ComputeControlPath(t.w, h)), h) << h;
    }
}

TEST(SendFieldText, SetTextModeFinishesWithTheConfiguredMethod) {
    const struct {
        std::u16string method;
        Ops finishing;
    } cases[] = {
        {u"0", {"KeyDown 10 Tab", "KeyUp 10 Tab"}},
        {u"1", {"KeyDown 10 Tab"}},
        {u"2", {"Synth Return", "Synth Tab"}},
        {u"3", {"KeyDown 1 Return", "KeyDown 1 Tab"}},
        {u"4", {"KeyDown 1 Return"}},
        {u"5", {"KeyDown 1 Tab"}},
        {u" 5", {}},
        {u"6", {}},
    };
    for (const auto& c : cases) {
        TargetTree t;
        SettingsMap settings;
        settings.values[{u"Aktarim", u"Aktarım Metodu 1-5"}] = c.method;
        WindowDelivery(t.w, DeliveryOptions{}, settings.reader()).SendFieldText(t.target, t.edit4, u"AYŞE");
        Ops expected = {"SetText 10 AYŞE", "Focus 1 10"};
        expected.insert(expected.end(), c.finishing.begin(), c.finishing.end());
        EXPECT_EQ(t.w.operations(), expected) << RecordingWindowSystem::utf8(c.method);
        EXPECT_EQ(t.w.Text(t.edit4), u"AYŞE");
    }
}

TEST(SendFieldText, MethodIsReadAtEachDeliveryAndWrittenBackWhenMissing) {
    TargetTree t;
    SettingsMap settings;
    WindowDelivery delivery(t.w, DeliveryOptions{}, settings.reader());
    delivery.SendFieldText(t.target, t.edit4, u"A");
    EXPECT_EQ((settings.values[{u"Aktarim", u"Aktarım Metodu 1-5"}]), u"0");
    settings.values[{u"Aktarim", u"Aktarım Metodu 1-5"}] = u"4";
    t.w.operations().clear();
    delivery.SendFieldText(t.target, t.edit4, u"B");
    EXPECT_EQ(t.w.operations(), (Ops{"SetText 10 B", "Focus 1 10", "KeyDown 1 Return"}));
}

TEST(SendFieldText, NullControlStillGetsTheKeysForTheWindowAndTheKeyboard) {
    TargetTree t;
    SettingsMap settings;
    settings.values[{u"Aktarim", u"Aktarım Metodu 1-5"}] = u"2";
    const WindowHandle lost = ResolveControlPath(t.w, t.target, u"2;1;4;1");
    WindowDelivery(t.w, DeliveryOptions{}, settings.reader()).SendFieldText(t.target, lost, u"X");
    EXPECT_EQ(t.w.operations(), (Ops{"SetText 0 X", "Focus 1 0", "Synth Return", "Synth Tab"}));
    EXPECT_EQ(t.w.Text(t.edit4), u"");
}

TEST(SendFieldText, KeystrokeModeTypesEachCodeUnit) {
    const struct {
        std::u16string text;
        bool upperCase;
        std::string typed;
    } cases[] = {
        {u"Şule", true, "ŞULE"}, // Ş is not among a to z
        {u"şule", true, "şULE"},
        {u"Şule", false, "Şule"},
        {u"a1z-ö", true, "A1Z-ö"},
    };
    for (const auto& c : cases) {
        TargetTree t;
        SettingsMap settings;
        DeliveryOptions options;
        options.keystrokes = true;
        options.upperCase = c.upperCase;
        WindowDelivery(t.w, options, settings.reader()).SendFieldText(t.target, t.edit4, c.text);
        EXPECT_EQ(RecordingWindowSystem::utf8(t.w.Text(t.edit4)), c.typed);
        EXPECT_EQ(t.w.operations().size(), 3 + c.text.size()); // focus, Delete press, characters
        EXPECT_EQ(t.w.operations()[0], "Focus 1 10");
        EXPECT_EQ(t.w.operations()[1], "KeyDown 10 Delete");
        EXPECT_EQ(t.w.operations()[2], "KeyUp 10 Delete");
        // The finishing method is not consulted in keystroke mode.
        EXPECT_TRUE(settings.values.empty());
    }
}

TEST(SendFieldText, KeystrokeModeWithBackspacesAndTabs) {
    TargetTree t;
    SettingsMap settings;
    DeliveryOptions options{true, true, true, true};
    WindowDelivery(t.w, options, settings.reader()).SendFieldText(t.target, t.edit4, u"ab");
    Ops expected = {"Focus 1 10", "KeyDown 10 Delete", "KeyUp 10 Delete"};
    for (int i = 0; i < 51; ++i) {
        expected.insert(expected.end(), {"KeyDown 10 Back", "KeyUp 10 Back"});
    }
    expected.insert(expected.end(), {"Char 10 A", "Char 10 B"});
    for (int i = 0; i < 2; ++i) {
        expected.insert(expected.end(), {"KeyDown 10 Tab", "KeyUp 10 Tab"});
    }
    EXPECT_EQ(t.w.operations(), expected);
    EXPECT_EQ(expected.size(), 109u + 2u);
}

TEST(SelectByIndex, SendsNothingUntilTheSiteSetsANumber) {
    TargetTree t;
    SettingsMap settings;
    WindowDelivery delivery(t.w, DeliveryOptions{}, settings.reader());
    delivery.SelectByIndex(t.target, t.edit4, u"TUR", u"EDIT_PASS_UYRUK", true, true);
    EXPECT_TRUE(t.w.operations().empty());
    EXPECT_EQ((settings.values[{u"EDIT_PASS_UYRUK", u"TUR SiraNosu"}]), u"-1");

    const struct {
        std::u16string stored;
        bool tab, enter;
        Ops expected;
    } cases[] = {
        {u"2",
         false,
         false,
         {"Focus 1 10", "KeyDown 10 Delete", "KeyUp 10 Delete", "KeyDown 10 Down", "KeyUp 10 Down",
          "KeyDown 10 Down", "KeyUp 10 Down"}},
        {u"0",
         true,
         true,
         {"Focus 1 10", "KeyDown 10 Delete", "KeyUp 10 Delete", "KeyDown 10 Tab", "KeyUp 10 Tab",
          "KeyDown 10 Return", "KeyUp 10 Return"}},
        {u"-4",
         false,
         true,
         {"Focus 1 10", "KeyDown 10 Delete", "KeyUp 10 Delete", "KeyDown 10 Return", "KeyUp 10 Return"}},
        {u"beş", true, true, {}}, // not a number: like -1
    };
    for (const auto& c : cases) {
        t.w.operations().clear();
        settings.values[{u"EDIT_PASS_UYRUK", u"TUR SiraNosu"}] = c.stored;
        delivery.SelectByIndex(t.target, t.edit4, u"TUR", u"EDIT_PASS_UYRUK", c.tab, c.enter);
        EXPECT_EQ(t.w.operations(), c.expected) << RecordingWindowSystem::utf8(c.stored);
    }
    settings.values[{u"EDIT_PASS_UYRUK", u"TUR SiraNosu"}] = u"5";
    t.w.operations().clear();
    delivery.SelectByIndex(t.target, t.edit4, u"TUR", u"EDIT_PASS_UYRUK", false, false);
    EXPECT_EQ(t.w.operations().size(), 3u + 10u);
}
} // namespace
