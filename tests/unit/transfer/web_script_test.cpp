#include "config/ini_file.h"
#include "config/settings.h"
#include "core/eexception.h"
#include "core/field_table.h"
#include "core/guest_record.h"
#include "core/reading_form.h"
#include "support/temp_home.h"
#include "transfer/web_script.h"
#include "transfer/web_transfer.h"

#include <gtest/gtest.h>

namespace {

const QString kNames = QStringLiteral("Web Formundaki Editlerin Adlari");
const QString kPositions = QStringLiteral("Web Formundaki Editlerin Siralari");
const QString kPreamble =
    QStringLiteral("javascript: formtable = document.getElementsByClassName(\"ms-formtable\")[0]; "
                   "inputs = formtable.getElementsByTagName(\"input\"); selects = "
                   "formtable.getElementsByTagName(\"select\"); ");

// A by-name script with its fill function left out: "javascript: <fill> fill(...); ... })(); void(0);".
QString withoutFillFunction(const QString& script) {
    const qsizetype from = script.indexOf(QStringLiteral("(function () { function fill("));
    const qsizetype to = script.indexOf(QStringLiteral(" fill(\""), from);
    return from < 0 || to < 0 ? script : script.left(from) + QStringLiteral("<fill>") + script.mid(to);
}

struct WebScriptFixture : testing::Test {
    TempHome home;
    QString cfg = home.file(QStringLiteral("Config/WebAktarim.cfg"));
    ReadingForm form;

    void SetUp() override {
        form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("ALI"));
        form.setText(QStringLiteral("EDIT_SOYADI"), QStringLiteral("VELI"));
    }
    void write(const QString& text) { home.write(QStringLiteral("Config/WebAktarim.cfg"), text.toUtf8()); }
    IniFile file() const {
        QString error;
        return IniFile::load(cfg, &error).value();
    }
};

TEST_F(WebScriptFixture, FirstBuildCompletesTheFileAndTheDriverStops) {
    const WebScript script = BuildWebScript(cfg, form);
    EXPECT_EQ(script.text, QStringLiteral("javascript: void(0);"));
    EXPECT_EQ(script.kind, WebScriptKind::ByName);
    try {
        RequireWebFieldNames(script);
        ADD_FAILURE() << "no message";
    } catch (const EException& e) {
        EXPECT_EQ(
            e.text(),
            QStringLiteral("Aktarım Yapılacak Web Sayfası Form Alan Adlari Tanimsiz Lütfen Tanimlayınız"));
    }
    const IniFile ini = file();
    EXPECT_EQ(ini.value(QStringLiteral("Weba Aktarim Sekli"), QStringLiteral("Adı:0 SiraNo:1")),
              QStringLiteral("0"));
    EXPECT_EQ(
        ini.value(QStringLiteral("Sirano Aktarimi Parametreleri"), QStringLiteral("Web Form veya Table Adi")),
        QStringLiteral("ms-formtable"));
    for (const QString& section : {kNames, kPositions}) {
        const auto entries = ini.entries(section);
        ASSERT_EQ(entries.size(), EditCreationOrder().size());
        for (int i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].first, EditCreationOrder()[i]);
            EXPECT_EQ(entries[i].second, QString());
        }
    }
}

// Each case: the file before the build, the expected script.
struct Case {
    const char* label;
    QString file;
    QString script;
};

TEST_F(WebScriptFixture, ScriptsOfBothKinds) {
    const std::vector<Case> cases = {
        {"by name, surname created first",
         QStringLiteral("[Web Formundaki Editlerin Adlari]\nEDIT_ADI=ad\nEDIT_SOYADI=soyad\n"),
         QStringLiteral(
             "javascript: <fill> fill(\"soyad\", \"VELI\"); fill(\"ad\", \"ALI\"); })(); void(0);")},
        {"by index with the default class name",
         QStringLiteral("[Weba Aktarim Sekli]\nAdı:0 SiraNo:1=1\n[Web Formundaki Editlerin Siralari]\n"
                        "EDIT_ADI=0\nEDIT_SOYADI=1\n"),
         kPreamble + QStringLiteral(" inputs[1].value = \"VELI\"; inputs[0].value = \"ALI\";void(0);")},
        {"placeholders count as missing, other values stay",
         QStringLiteral("[Weba Aktarim Sekli]\nAdı:0 SiraNo:1=-1\n[Sirano Aktarimi Parametreleri]\n"
                        "Web Form veya Table Adi=Test\n[Web Formundaki Editlerin Adlari]\nEDIT_ADI=ad\n"
                        "EDIT_SOYADI=Tanimsiz\nEDIT_TCNO=\n"),
         QStringLiteral("javascript: <fill> fill(\"ad\", \"ALI\"); })(); void(0);")},
        {"one element for both names: first name first",
         QStringLiteral("[Web Formundaki Editlerin Adlari]\nEDIT_ADI=adsoyad\nEDIT_SOYADI=adsoyad\n"),
         QStringLiteral(
             "javascript: <fill> fill(\"adsoyad\", \"ALI VELI\"); fill(\"adsoyad\", \"ALI VELI\"); "
             "})(); void(0);")},
        {"page names that are no script names, as strings",
         QStringLiteral("[Web Formundaki Editlerin Adlari]\nEDIT_ADI=name\nEDIT_SOYADI=guest-father\n"
                        "EDIT_TCNO=doğum-yeri%\n"),
         QStringLiteral("javascript: <fill> fill(\"doğum-yeri%25\", \"12345678901\"); "
                        "fill(\"guest-father\", \"VELI\"); fill(\"name\", \"ALI\"); })(); void(0);")},
        {"joined in the index kind, a site class name",
         QStringLiteral("[Weba Aktarim Sekli]\nAdı:0 SiraNo:1=1\n[Sirano Aktarimi Parametreleri]\n"
                        "Web Form veya Table Adi=kayit\n[Web Formundaki Editlerin Siralari]\nEDIT_ADI=2\n"
                        "EDIT_SOYADI=2\nEDIT_TCNO=5\nEDIT_KANGRUBU=7\n"),
         QString(kPreamble).replace(QStringLiteral("ms-formtable"), QStringLiteral("kayit")) +
             QStringLiteral(" inputs[5].value = \"12345678901\"; inputs[2].value = \"ALI VELI\";"
                            " inputs[2].value = \"ALI VELI\";void(0);")},
    };
    form.setText(QStringLiteral("EDIT_TCNO"), QStringLiteral("12345678901"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        write(c.file);
        const WebScript script = BuildWebScript(cfg, form);
        EXPECT_EQ(withoutFillFunction(script.text), c.script);
        EXPECT_NO_THROW(RequireWebFieldNames(script));
    }
}

TEST_F(WebScriptFixture, StoredValuesAreNeverOverwritten) {
    write(QStringLiteral("[Weba Aktarim Sekli]\nAdı:0 SiraNo:1=1\n[Sirano Aktarimi Parametreleri]\n"
                         "Web Form veya Table Adi=kayit\n[Web Formundaki Editlerin Adlari]\nEDIT_ADI=ad\n"
                         "[Web Formundaki Editlerin Siralari]\nEDIT_ADI=0\n"));
    BuildWebScript(cfg, form);
    const IniFile ini = file();
    EXPECT_EQ(ini.value(QStringLiteral("Weba Aktarim Sekli"), QStringLiteral("Adı:0 SiraNo:1")),
              QStringLiteral("1"));
    EXPECT_EQ(
        ini.value(QStringLiteral("Sirano Aktarimi Parametreleri"), QStringLiteral("Web Form veya Table Adi")),
        QStringLiteral("kayit"));
    EXPECT_EQ(ini.value(kNames, QStringLiteral("EDIT_ADI")), QStringLiteral("ad"));
    EXPECT_EQ(ini.value(kPositions, QStringLiteral("EDIT_ADI")), QStringLiteral("0"));
    EXPECT_EQ(ini.value(kNames, QStringLiteral("EDIT_NULL")), QString());
}

TEST_F(WebScriptFixture, AnEmptyEditSendsNothing) {
    write(QStringLiteral("[Web Formundaki Editlerin Adlari]\nEDIT_ADI=ad\nEDIT_EMAIL=eposta\n"));
    form.setText(QStringLiteral("EDIT_ADI"), QString());
    const WebScript script = BuildWebScript(cfg, form);
    EXPECT_EQ(script.text, QStringLiteral("javascript: void(0);"));
    EXPECT_THROW(RequireWebFieldNames(script), EException);
}

TEST_F(WebScriptFixture, WithoutARemoteDebuggingAddressTheWebRouteRefusesAndSaysHowToSetItUp) {
    write(QStringLiteral("[Web Formundaki Editlerin Adlari]\nEDIT_ADI=ad\n"));
    try {
        SendRecordToWebPage(Settings(home.path()), cfg, RecordOfForm(form));
        ADD_FAILURE() << "the guest's data went to the address bar";
    } catch (const EException& error) {
        EXPECT_TRUE(error.text().contains(QStringLiteral("\"Web Tarayici DevTools Adresi\"")))
            << error.text().toStdString();
    }
}

TEST(WebScriptString, EscapesForAScriptStringInsideAnAddress) {
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("O\"Neil"), QStringLiteral("O\\\"Neil")},
        {QStringLiteral("C:\\yol"), QStringLiteral("C:\\\\yol")},
        {QStringLiteral("%50 indirim"), QStringLiteral("%2550 indirim")},
        {QStringLiteral("satır\r\niki"), QStringLiteral("satır\\r\\niki")},
        {QStringLiteral("a\tb\x01"), QStringLiteral("a\\u0009b\\u0001")},
        {QStringLiteral("ÇĞİÖŞÜ çğıöşü"), QStringLiteral("ÇĞİÖŞÜ çğıöşü")},
    };
    for (const auto& [text, escaped] : cases) {
        EXPECT_EQ(WebScriptString(text), escaped) << text.toStdString();
    }
    // What the browser runs is the value again inside its quotes.
    const QString value = QStringLiteral("%25 \"x\" \\ y");
    EXPECT_EQ(WebScriptSource(kWebScriptPrefix + u'"' + WebScriptString(value) + u'"'),
              QStringLiteral(" \"%25 \\\"x\\\" \\\\ y\""));
}

} // namespace
