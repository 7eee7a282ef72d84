#include "config/app_settings.h"
#include "config/settings.h"
#include "core/guest_record.h"
#include "core/reading_form.h"
#include "records/record_store.h"
#include "support/recording_window_system.h"
#include "support/temp_home.h"
#include "transfer/field_map.h"
#include "transfer/route_transfer.h"
#include "transfer/transfer_routes.h"
#include "transfer/window_delivery.h"
#include "transfer/window_form_route.h"

#include <QSqlQuery>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A program folder with its record database, the main window's form and another program's form:
// window 1 "Misafir" of class TMisafir with a panel of five edits (paths 1;1 to 1;5), window 7 "Kart"
// of class TKart with one edit. The form is saved before each transfer: the routes send the saved row.
struct Desk {
    TempHome home;
    Settings settings{home.path()};
    AppSettings values;
    ReadingForm form;
    RecordStore store{settings, home.path()};
    RecordingWindowSystem windows;
    FieldMap sendList;
    std::vector<GuestRecord> profileWindows; // the records the "Profile Aktar" window was opened for
    RouteTransfer transfer{
        store, TransferRouteParts{settings, values, windows, sendList,
                                  [this](const GuestRecord& record) { profileWindows.push_back(record); }}};
    QStringList shown;
    WindowHandle misafir, kart;

    Desk() {
        store.openRecords();
        values.postInfoFile = home.file(QStringLiteral("Config/PostInfo2.cfg"));
        values.kimlikAktarFile = home.file(QStringLiteral("Config/KimlikAktar2.cfg"));
        values.nationalityIntoBirthplace = true;
        misafir = windows.add(kNoWindow, u"TMisafir", u"Misafir");
        const WindowHandle panel = windows.add(misafir, u"Panel");
        for (int i = 0; i < 5; ++i) {
            windows.add(panel, u"Edit");
        }
        kart = windows.add(kNoWindow, u"TKart", u"Kart");
        windows.add(kart, u"Edit");
    }
    void form1(const QString& caption, const QString& cls, const QByteArray& definition) {
        values.form1Name = caption;
        values.form1Class = cls;
        home.write(QStringLiteral("Config/PostInfo2.cfg"), definition);
    }
    std::string textAt(WindowHandle window, const char16_t* path) {
        RecordingWindowSystem::Node& n = windows.node(ResolveControlPath(windows, window, path));
        return RecordingWindowSystem::utf8(n.text);
    }
    QString setting(const QString& section, const QString& key) {
        return settings.ReadSetting(kMainSettings, section, key, QStringLiteral("<none>"));
    }
    // Saves the form as the desk does before a transfer, then transfers; the status line is kept.
    TransferOutcome send() {
        form.setText(QStringLiteral("EDIT_KIMLIKID"), QString::number(store.save(RecordOfForm(form)).id));
        const TransferOutcome outcome = transfer.TransferRecord();
        if (!outcome.status.isEmpty()) {
            shown << outcome.status;
        }
        return outcome;
    }
    int counted() { return store.recordById(store.currentId()).value(QStringLiteral("AKTARILDI")).toInt(); }
};

const QByteArray kMisafirMap =
    "ADI=Edit 1;1\r\nSOYADI=Edit 1;2\r\nDOGUMTARIHI=Edit 1;3\r\nPASS_UYRUK=Edit 1;4\r\n"
    "DOGUMYERI=Edit 1;5\r\nTCNO=\r\nERef=Edit 1;5\r\n";

TEST(FoldTurkishLetters, FoldsOnlyTheCapitals) {
    EXPECT_EQ(FoldTurkishLetters(QStringLiteral("ÜÖŞÇİĞ üöşçığ AYŞE ÇELİK")),
              QStringLiteral("UOSCIG üöşçığ AYSE CELIK"));
}

TEST(TransferRoutes, NoTargetAndNoFrontOfficeOnlySaysSo) {
    Desk d;
    d.values.form1Name = QStringLiteral("Misafir"); // a caption without a class is never searched
    d.send();
    EXPECT_EQ(d.shown, QStringList{QStringLiteral("Aktarılamadı ; Form veya Veritabanı Tanımlanmamış !")});
    EXPECT_EQ(d.counted(), 0);
    EXPECT_TRUE(d.windows.operations().empty());
}

TEST(TransferRoutes, SendsTheMappedEditsAndCountsTheTransfer) {
    Desk d;
    d.form1(QStringLiteral("Misafir"), QStringLiteral("TMisafir"), kMisafirMap);
    d.form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("AYŞE"));
    d.form.setText(QStringLiteral("EDIT_SOYADI"), QStringLiteral("ÇELİK"));
    d.form.setText(QStringLiteral("EDIT_DOGUMTARIHI"), QStringLiteral("12.05.1980"));
    d.form.setText(QStringLiteral("EDIT_TCNO"), QStringLiteral("10000000146"));
    d.send();
    EXPECT_EQ(d.windows.operations().front(), "BringToTop 1");
    EXPECT_EQ(d.textAt(d.misafir, u"1;1"), "AYŞE");
    EXPECT_EQ(d.textAt(d.misafir, u"1;2"), "ÇELİK");
    EXPECT_EQ(d.textAt(d.misafir, u"1;3"), "12051980");
    EXPECT_EQ(d.textAt(d.misafir, u"1;4"), ""); // an empty edit never clears a control
    EXPECT_EQ(
        d.shown.last(),
        QStringLiteral("AYŞE ÇELİK'e ait kayıt Misafir:TMisafir formuna gönderildi. 3 alan aktarıldı."));
    EXPECT_EQ(d.counted(), 1);
    EXPECT_EQ(d.sendList.rows().size(), 7);
    d.send();
    EXPECT_EQ(d.counted(), 2);
}

// The status line's name takes its suffix as Turkish writes it: apostrophe, vowel harmony, joining "y".
TEST(TransferRoutes, NamesTheGuestWithTheDativeSuffix) {
    const std::pair<const char*, const char*> cases[] = {
        {"ANNA MARIA ERIKSSON", "ANNA MARIA ERIKSSON'a"},
        {"AYŞE ÇELİK", "AYŞE ÇELİK'e"},
        {"AYŞE", "AYŞE'ye"},
        {"ALİ KAYA", "ALİ KAYA'ya"},
        {"MEHMET ÖZTÜRK", "MEHMET ÖZTÜRK'e"},
        {"JOHN SMITH", "JOHN SMITH'a"},
    };
    for (const auto& [name, dative] : cases) {
        EXPECT_EQ(DativeOfName(QString::fromUtf8(name)), QString::fromUtf8(dative)) << name;
    }
}

TEST(TransferRoutes, ChoosesTheTargetForm) {
    const struct {
        QString form1Caption, form1Class, form2Caption, form2Class;
        QString targetName;
        bool form2Map;
    } cases[] = {
        {"Misafir", "TMisafir", "Kart", "TKart", "Misafir:TMisafir", false}, // both open: form 1 only
        {"Misafir", "", "Kart", "TKart", "Kart:TKart", true},                // form 1 without a class
        {"Başka", "TMisafir", "", "", "TMisafir", false},                    // caption nobody bears
        {"", "TMisafir", "", "", ":TMisafir", false},                        // empty caption: any window
        {"", "TYok", "Yok", "TKart", "TKart", true},
    };
    for (const auto& c : cases) {
        Desk d;
        d.form1(c.form1Caption, c.form1Class, "ADI=Edit 1;1\r\n");
        d.values.form2Name = c.form2Caption;
        d.values.form2Class = c.form2Class;
        d.home.write(QStringLiteral("Config/KimlikAktar2.cfg"), "ADI=Edit 1\r\n");
        d.form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("ALİ"));
        d.send();
        EXPECT_TRUE(d.shown.last().contains(QStringLiteral("ALİ'ye ait kayıt ") + c.targetName +
                                            QStringLiteral(" formuna")))
            << d.shown.last().toStdString();
        EXPECT_EQ(d.textAt(c.form2Map ? d.kart : d.misafir, c.form2Map ? u"1" : u"1;1"), "ALİ")
            << c.targetName.toStdString();
    }
}

TEST(TransferRoutes, PreparesTheTexts) {
    const struct {
        const char* setting;
        const char* value;
        const char* map;
        const char16_t* path;
        const char* expected;
    } cases[] = {
        {"Dogum Tarihinde . veya / gönderme", "1", "DOGUMTARIHI=Edit 1;3", u"1;3", "12051980"},
        // The saved date: whatever separator was typed, the row gives it back as dd.MM.yyyy.
        {"Dogum Tarihinde . veya / gönderme", "0", "DOGUMTARIHI=Edit 1;3", u"1;3", "12.05.1980"},
        {"ÜÇÖİŞĞ ile UCOSIG ile degistir", "0", "ADI=Edit 1;1\r\nSOYADI=Edit 1;1", u"1;1", "AYŞE ÇELİK"},
        {"ÜÇÖİŞĞ ile UCOSIG ile degistir", "1", "ADI=Edit 1;1\r\nSOYADI=Edit 1;1", u"1;1", "AYSE CELIK"},
        {"ÜÇÖİŞĞ ile UCOSIG ile degistir", "1", "SOYADI=Edit 1;1\r\nADI=Edit 1;1", u"1;1", "AYSE CELIK"},
        {"ÜÇÖİŞĞ ile UCOSIG ile degistir", "0", "odano=Edit 1;2", u"1;2", "1204"}, // any letter case
    };
    for (const auto& c : cases) {
        Desk d;
        d.form1(QString(), QStringLiteral("TMisafir"), c.map);
        d.settings.WriteSetting(kMainSettings, QStringLiteral("Aktarim"), QString::fromUtf8(c.setting),
                                QString::fromUtf8(c.value));
        d.form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("AYŞE"));
        d.form.setText(QStringLiteral("EDIT_SOYADI"), QStringLiteral("ÇELİK"));
        d.form.setText(QStringLiteral("EDIT_DOGUMTARIHI"), QStringLiteral("12.05.1980"));
        d.form.setText(QStringLiteral("Edit_ODANO"), QStringLiteral("1204"));
        d.send();
        EXPECT_EQ(d.textAt(d.misafir, c.path), c.expected) << c.map;
        // One control each time: a shared control is set once, the surname's row sends nothing.
        EXPECT_EQ(std::count_if(d.windows.operations().begin(), d.windows.operations().end(),
                                [](const std::string& op) { return op.starts_with("SetText"); }),
                  1);
    }
}

TEST(TransferRoutes, ListFieldsGoThroughTheirReplacementSections) {
    Desk d;
    d.form1(QString(), QStringLiteral("TMisafir"), kMisafirMap);
    d.form.setText(QStringLiteral("EDIT_PASS_UYRUK"), QStringLiteral("DEU"));
    d.send();
    const QString section = QStringLiteral("EDIT_PASS_UYRUK Aktariminda Degistir");
    EXPECT_EQ(d.setting(section, QStringLiteral("DEU")), QStringLiteral("DEU"));
    EXPECT_EQ(d.textAt(d.misafir, u"1;4"), "DEU");
    // The birthplace was empty: the target got the nationality; the form and the row keep theirs.
    EXPECT_EQ(d.textAt(d.misafir, u"1;5"), "DEU");
    EXPECT_EQ(d.form.text(QStringLiteral("EDIT_DOGUMYERI")), QString());
    EXPECT_EQ(d.store.guestRecord(d.store.currentId()).text(QStringLiteral("DOGUMYERI")), QString());

    d.settings.WriteSetting(kMainSettings, section, QStringLiteral("DEU"), QStringLiteral("ALMANYA"));
    d.form.setText(QStringLiteral("EDIT_DOGUMYERI"), QString());
    d.send();
    EXPECT_EQ(d.textAt(d.misafir, u"1;4"), "ALMANYA");
    EXPECT_EQ(d.textAt(d.misafir, u"1;5"), "ALMANYA");
    EXPECT_EQ(d.form.text(QStringLiteral("EDIT_DOGUMYERI")), QString());

    // By index: the number of Down presses set for the replaced text.
    d.settings.WriteSetting(kMainSettings, QStringLiteral("Aktarim"),
                            QStringLiteral("Comboboxlara SiraNo Gonder"), QStringLiteral("1"));
    d.settings.WriteSetting(kMainSettings, QStringLiteral("EDIT_PASS_UYRUK"),
                            QStringLiteral("ALMANYA SiraNosu"), QStringLiteral("2"));
    d.windows.operations().clear();
    d.send();
    EXPECT_EQ(std::count(d.windows.operations().begin(), d.windows.operations().end(),
                         std::string("KeyDown 6 Down")),
              2);
}

TEST(TransferRoutes, NamesTheFieldsWhoseControlIsGone) {
    Desk d;
    d.form1(QString(), QStringLiteral("TMisafir"), "ADI=Edit 1;1\r\nSOYADI=Edit 1;9\r\nTCNO=Edit 2;1\r\n");
    d.form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("ALİ"));
    d.form.setText(QStringLiteral("EDIT_SOYADI"), QStringLiteral("KAYA"));
    d.form.setText(QStringLiteral("EDIT_TCNO"), QStringLiteral("1"));
    d.send();
    EXPECT_TRUE(d.shown.last().endsWith(
        QStringLiteral("formuna gönderildi. 1 alan aktarıldı; ulaşılamayan alan: SOYADI, TCNO.")));
    EXPECT_EQ(d.counted(), 1);
}

TEST(TransferRoutes, FrontOfficeRouteWhenNoWindowIsOpen) {
    Desk d;
    d.values.frontOfficeConnection = QStringLiteral("DSN=onburo");
    d.form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("JEAN"));
    d.form.setText(QStringLiteral("EDIT_PASS_UYRUK"), QStringLiteral("FRA"));
    const TransferOutcome outcome = d.send();
    // The window gets the saved row as it is stored; it counts each profile it writes on its own.
    ASSERT_EQ(d.profileWindows.size(), 1u);
    EXPECT_EQ(d.profileWindows[0], d.store.guestRecord(d.store.currentId()));
    EXPECT_EQ(d.profileWindows[0].text(QStringLiteral("ADI")), QStringLiteral("JEAN"));
    EXPECT_FALSE(outcome.sent);
    EXPECT_TRUE(d.shown.isEmpty());
    EXPECT_EQ(d.counted(), 0);
    EXPECT_EQ(d.form.text(QStringLiteral("EDIT_DOGUMYERI")), QString());
}

// The edits on screen are not what goes: a row saved, then edited without saving, is sent as saved.
TEST(TransferRoutes, TheSavedRowIsSentNotTheEditsOnScreen) {
    Desk d;
    d.form1(QString(), QStringLiteral("TMisafir"), kMisafirMap);
    d.form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("ALİ"));
    d.form.setText(QStringLiteral("EDIT_KIMLIKID"), QString::number(d.store.save(RecordOfForm(d.form)).id));
    d.form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("VELİ"));
    const TransferOutcome outcome = d.transfer.TransferRecord();
    EXPECT_TRUE(outcome.sent);
    EXPECT_EQ(d.textAt(d.misafir, u"1;1"), "ALİ");
    EXPECT_EQ(d.counted(), 1);

    // Nothing saved yet: nothing is sent, and the operator is told.
    Desk empty;
    empty.form1(QString(), QStringLiteral("TMisafir"), kMisafirMap);
    const TransferOutcome none = empty.transfer.TransferRecord();
    EXPECT_FALSE(none.sent);
    EXPECT_EQ(none.error, QStringLiteral("Aktarılacak kimlik kaydı seçilmemiş."));
    EXPECT_TRUE(empty.windows.operations().empty());
}

// The browser is reached through its DevTools address: no target window needs to be defined or open,
// and a front-office connection does not take the record instead. Without an address nothing is
// sent and the error says what to set.
TEST(TransferRoutes, WebModeTakesTheWebRouteWhateverElseIsOpen) {
    for (const bool targetOpen : {true, false}) {
        Desk d;
        if (targetOpen) {
            d.form1(QString(), QStringLiteral("TMisafir"), kMisafirMap);
        }
        d.values.webTransfer = true;
        d.values.frontOfficeConnection = QStringLiteral("DSN=onburo");
        d.values.webAktarimFile = d.home.file(QStringLiteral("Config/WebAktarim.cfg"));
        d.form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("ALİ"));
        const TransferOutcome outcome = d.send();
        EXPECT_FALSE(outcome.sent);
        EXPECT_TRUE(
            outcome.error.startsWith(QStringLiteral("Aktarım Yapılacak Web Sayfası Form Alan Adlari")))
            << outcome.error.toStdString();
        EXPECT_TRUE(d.profileWindows.empty());
        EXPECT_EQ(d.counted(), 0);
        EXPECT_EQ(d.textAt(d.misafir, u"1;1"), ""); // the send list is not walked
        EXPECT_EQ(d.windows.operations().empty(), !targetOpen) << "an open target window comes to the front";
    }
}

} // namespace
