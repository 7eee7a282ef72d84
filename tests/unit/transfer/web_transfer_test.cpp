#include "config/app_settings.h"
#include "config/settings.h"
#include "core/eexception.h"
#include "core/guest_record.h"
#include "core/reading_form.h"
#include "headless_browsers.h"
#include "records/record_store.h"
#include "support/recording_window_system.h"
#include "support/temp_home.h"
#include "transfer/devtools_client.h"
#include "transfer/field_map.h"
#include "transfer/json_command_socket.h"
#include "transfer/transfer_routes.h"
#include "transfer/web_transfer.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace {

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// Named inputs, a text area and a table of the default class; every input and change event is noted.
const char* kFormPage =
    R"(<!doctype html><html><head><meta charset="utf-8"><title>Misafir</title></head><body>
<form><input name="ad"><input name="soyad"><input name="tcno"><textarea name="adres"></textarea></form>
<form id="risky"><input name="name"><input name="status"><input name="location"><input name="guest-father"><input name="doğum_yeri"></form>
<table class="ms-formtable"><tr><td><input id="i0"></td><td><input id="i1"></td><td><input id="i2"></td></tr></table>
<script>
window.seen = [];
for (const kind of ["input", "change"])
  document.addEventListener(kind, e => seen.push(kind + ":" + (e.target.name || e.target.id)));
</script></body></html>)";

// Values a front desk meets, and the characters that break a script string or an address.
const QString kFirst = QStringLiteral("Ayşe \"Ay\" Çiğdem %20 %");
const QString kLast = QStringLiteral("O'Brien\\Şahİn");
const QString kAddress = QStringLiteral("Gül Sok. No:5/3\nÜsküdar %25 İSTANBUL\\");

class WebTransferInBrowser : public testing::Test {
protected:
    static void SetUpTestSuite() {
        home_ = new TempHome;
        home_->write(QStringLiteral("form.html"), kFormPage);
        pageUrl_ = QUrl::fromLocalFile(home_->file(QStringLiteral("form.html"))).toString();
        browser_ = new HeadlessChromium(pageUrl_);
    }
    static void TearDownTestSuite() {
        delete browser_;
        delete home_;
    }

    void SetUp() override {
        ASSERT_TRUE(browser_->failure().isEmpty()) << browser_->failure().toStdString();
        client_ = std::make_unique<DevToolsClient>(browser_->endpoint());
        // A fresh copy of the form for each test.
        call(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), pageUrl_}});
        waitFor(QStringLiteral("document.readyState === 'complete' && !!window.seen"));
        form_.setText(QStringLiteral("EDIT_ADI"), kFirst);
        form_.setText(QStringLiteral("EDIT_SOYADI"), kLast);
        form_.setText(QStringLiteral("EDIT_TCNO"), QStringLiteral("12345678950"));
        form_.setText(QStringLiteral("EDIT_ADRES"), kAddress);
    }

    QJsonObject call(const QString& method, const QJsonObject& params) {
        return client_->call(client_->pages().at(0), method, params);
    }
    QJsonValue evaluate(const QString& expression) {
        return call(QStringLiteral("Runtime.evaluate"),
                    {{QStringLiteral("expression"), expression}, {QStringLiteral("returnByValue"), true}})
            .value(QLatin1String("result"))
            .toObject()
            .value(QLatin1String("value"));
    }
    void waitFor(const QString& condition) {
        for (int i = 0; i < 100 && !evaluate(condition).toBool(); ++i) {
            QThread::msleep(50);
        }
    }
    // name or id -> value of every form element.
    QJsonObject pageValues() {
        const QString json =
            evaluate(QStringLiteral("JSON.stringify(Object.fromEntries([...document.querySelectorAll('input, "
                                    "textarea')].map(e => [e.name || e.id, e.value])))"))
                .toString();
        return QJsonDocument::fromJson(json.toUtf8()).object();
    }
    WebScript script(const QString& definitions) {
        home_->write(QStringLiteral("Config/WebAktarim.cfg"), definitions.toUtf8());
        return BuildWebScript(home_->file(QStringLiteral("Config/WebAktarim.cfg")), form_);
    }

    static inline TempHome* home_ = nullptr;
    static inline HeadlessChromium* browser_ = nullptr;
    static inline QString pageUrl_;
    std::unique_ptr<DevToolsClient> client_;
    ReadingForm form_;
};

const QString kByName = QStringLiteral(
    "[Web Formundaki Editlerin Adlari]\nEDIT_ADI=ad\nEDIT_SOYADI=soyad\nEDIT_TCNO=tcno\nEDIT_ADRES=adres\n");
const QString kByIndex = QStringLiteral("[Weba Aktarim Sekli]\nAdı:0 SiraNo:1=1\n"
                                        "[Web Formundaki Editlerin Siralari]\nEDIT_ADI=2\nEDIT_SOYADI=0\n");

TEST_F(WebTransferInBrowser, DevToolsFillsNamedElementsAndFiresTheirEvents) {
    SendThroughDevTools({browser_->endpoint(), QStringLiteral("file://")}, script(kByName));
    const QJsonObject values = pageValues();
    EXPECT_EQ(values.value(QLatin1String("ad")).toString(), kFirst);
    EXPECT_EQ(values.value(QLatin1String("soyad")).toString(), kLast);
    EXPECT_EQ(values.value(QLatin1String("tcno")).toString(), QStringLiteral("12345678950"));
    EXPECT_EQ(values.value(QLatin1String("adres")).toString(), kAddress);
    EXPECT_EQ(values.value(QLatin1String("i0")).toString(), QString());
    EXPECT_EQ(evaluate(QStringLiteral("seen.join(' ')")).toString(),
              QStringLiteral("input:tcno change:tcno input:soyad change:soyad input:ad change:ad "
                             "input:adres change:adres"));
}

TEST_F(WebTransferInBrowser, DevToolsFillsInputsByPositionInTheFormTable) {
    SendThroughDevTools({browser_->endpoint(), QString()}, script(kByIndex));
    const QJsonObject values = pageValues();
    EXPECT_EQ(values.value(QLatin1String("i0")).toString(), kLast);
    EXPECT_EQ(values.value(QLatin1String("i1")).toString(), QString());
    EXPECT_EQ(values.value(QLatin1String("i2")).toString(), kFirst);
    EXPECT_EQ(values.value(QLatin1String("ad")).toString(), QString());
    EXPECT_EQ(evaluate(QStringLiteral("seen.join(' ')")).toString(),
              QStringLiteral("input:i0 change:i0 input:i2 change:i2"));
}

// Element names a script could never use as variables: the window's own properties (a page whose
// location is set would be left), a hyphen, Turkish letters. Both routes fill them and leave the page.
TEST_F(WebTransferInBrowser, ElementNamesThatAreNoScriptNamesAreFilledByBothRoutes) {
    const QString definitions = QStringLiteral(
        "[Web Formundaki Editlerin Adlari]\nEDIT_ADI=name\nEDIT_SOYADI=status\nEDIT_TCNO=location\n"
        "EDIT_BABAADI=guest-father\nEDIT_DOGUMYERI=doğum_yeri\n");
    form_.setText(QStringLiteral("EDIT_BABAADI"), QStringLiteral("HÜSEYİN"));
    form_.setText(QStringLiteral("EDIT_DOGUMYERI"), QStringLiteral("ŞANLIURFA"));
    const std::pair<QString, QString> expected[] = {
        {QStringLiteral("name"), kFirst},
        {QStringLiteral("status"), kLast},
        {QStringLiteral("location"), QStringLiteral("12345678950")},
        {QStringLiteral("guest-father"), QStringLiteral("HÜSEYİN")},
        {QStringLiteral("doğum_yeri"), QStringLiteral("ŞANLIURFA")},
    };
    for (const bool addressBar : {false, true}) {
        SCOPED_TRACE(addressBar ? "address bar" : "DevTools");
        SetUp();
        if (addressBar) {
            call(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), script(definitions).text}});
            waitFor(QStringLiteral("document.getElementsByName('status')[0].value !== ''"));
        } else {
            SendThroughDevTools({browser_->endpoint(), QStringLiteral("file://")}, script(definitions));
        }
        EXPECT_EQ(evaluate(QStringLiteral("location.href")).toString(), pageUrl_);
        EXPECT_EQ(evaluate(QStringLiteral("typeof window.name + ':' + window.name")).toString(),
                  QStringLiteral("string:"));
        const QJsonObject values = pageValues();
        for (const auto& [name, value] : expected) {
            EXPECT_EQ(values.value(name).toString(), value) << name.toStdString();
        }
        EXPECT_TRUE(evaluate(QStringLiteral("seen.join(' ')"))
                        .toString()
                        .contains(QStringLiteral("input:guest-father change:guest-father")));
    }
}

// The address the address bar receives, run as the browser runs a javascript: address.
TEST_F(WebTransferInBrowser, TheAddressBarsAddressGivesTheValuesBack) {
    for (const QString& definitions : {kByName, kByIndex}) {
        SetUp();
        call(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), script(definitions).text}});
        waitFor(QStringLiteral("document.getElementsByName('ad')[0].value !== '' || "
                               "document.getElementById('i0').value !== ''"));
        const QJsonObject values = pageValues();
        if (definitions == kByName) {
            EXPECT_EQ(values.value(QLatin1String("ad")).toString(), kFirst);
            EXPECT_EQ(values.value(QLatin1String("soyad")).toString(), kLast);
            EXPECT_EQ(values.value(QLatin1String("adres")).toString(), kAddress);
        } else {
            EXPECT_EQ(values.value(QLatin1String("i0")).toString(), kLast);
            EXPECT_EQ(values.value(QLatin1String("i2")).toString(), kFirst);
        }
    }
}

TEST_F(WebTransferInBrowser, WhatCannotBeDoneIsSaid) {
    auto message = [](const std::function<void()>& step) {
        try {
            step();
        } catch (const EException& e) {
            return e.text();
        }
        return QString();
    };
    const WebScript named = script(kByName);
    EXPECT_TRUE(message([&] {
                    SendThroughDevTools({browser_->endpoint(), QStringLiteral("http://otel/")}, named);
                }).startsWith(QStringLiteral("Web tarayıcısında aktarım yapılacak sayfa bulunamadı")));
    const WebScript missingTable = script(kByIndex + QStringLiteral("[Sirano Aktarimi Parametreleri]\n"
                                                                    "Web Form veya Table Adi=yok\n"));
    EXPECT_TRUE(message([&] {
                    SendThroughDevTools({browser_->endpoint(), QString()}, missingTable);
                }).startsWith(QStringLiteral("Web sayfasındaki form doldurulamadı: TypeError")));
}

// The web route sends the row as it was saved: a record stored, then changed on screen, reaches the page
// as stored, with the birthplace taken from the nationality; the status line names the web form.
TEST_F(WebTransferInBrowser, TheWebRouteSendsTheStoredRecord) {
    TempHome desk;
    Settings settings(desk.path());
    settings.WriteSetting(kMainSettings, QStringLiteral("Aktarim"),
                          QStringLiteral("Web Tarayici DevTools Adresi"), browser_->endpoint());
    AppSettings values;
    values.nationalityIntoBirthplace = true;
    values.webAktarimFile = desk.file(QStringLiteral("Config/WebAktarim.cfg"));
    desk.write(QStringLiteral("Config/WebAktarim.cfg"),
               (kByName + QStringLiteral("EDIT_DOGUMYERI=doğum_yeri\n")).toUtf8());
    RecordStore store(settings, desk.path());
    store.openRecords();
    form_.setText(QStringLiteral("EDIT_PASS_UYRUK"), QStringLiteral("TUR"));
    form_.setText(QStringLiteral("EDIT_KIMLIKID"), QString::number(store.save(RecordOfForm(form_)).id));
    form_.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("EKRANDA"));

    RecordingWindowSystem windows;
    FieldMap sendList;
    const TransferRouteParts parts{settings, values, windows, sendList, {}};
    WebPageRoute route(parts, kNoWindow, QString());
    const TransferOutcome outcome = route.send(store.guestRecord(store.currentId()));
    EXPECT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
    EXPECT_TRUE(outcome.sent);
    EXPECT_EQ(outcome.status,
              DativeOfName(kFirst + u' ' + kLast) + QStringLiteral(" ait kayıt Web formuna gönderildi."));
    const QJsonObject page = pageValues();
    EXPECT_EQ(page.value(QLatin1String("ad")).toString(), kFirst);
    EXPECT_EQ(page.value(QLatin1String("soyad")).toString(), kLast);
    EXPECT_EQ(page.value(QLatin1String("adres")).toString(), kAddress);
    EXPECT_EQ(page.value(QStringLiteral("doğum_yeri")).toString(), QStringLiteral("TUR"));
    EXPECT_TRUE(store.guestRecord(store.currentId()).text(QStringLiteral("DOGUMYERI")).isEmpty());
}

// Firefox through WebDriver BiDi: the same script and events, read back through a session of the test's own.
class WebTransferInFirefox : public testing::Test {
protected:
    static void SetUpTestSuite() {
        home_ = new TempHome;
        home_->write(QStringLiteral("form.html"), kFormPage);
        pageUrl_ = QUrl::fromLocalFile(home_->file(QStringLiteral("form.html"))).toString();
        browser_ = new HeadlessFirefox(pageUrl_);
    }
    static void TearDownTestSuite() {
        delete browser_;
        delete home_;
    }
    void SetUp() override {
        ASSERT_TRUE(browser_->failure().isEmpty()) << browser_->failure().toStdString();
        form_.setText(QStringLiteral("EDIT_ADI"), kFirst);
        form_.setText(QStringLiteral("EDIT_SOYADI"), kLast);
        form_.setText(QStringLiteral("EDIT_ADRES"), kAddress);
    }
    // Runs an expression in the first page (after reloading it when asked) and returns its string value.
    QString evaluate(const QString& expression, bool reload = false) {
        JsonCommandSocket socket(QUrl(browser_->endpoint()), 10000);
        socket.call(QStringLiteral("session.new"), {{QStringLiteral("capabilities"), QJsonObject()}});
        const QString context = socket.call(QStringLiteral("browsingContext.getTree"), {})
                                    .value(QLatin1String("result"))
                                    .toObject()
                                    .value(QLatin1String("contexts"))
                                    .toArray()
                                    .at(0)
                                    .toObject()
                                    .value(QLatin1String("context"))
                                    .toString();
        if (reload) {
            socket.call(QStringLiteral("browsingContext.navigate"),
                        {{QStringLiteral("context"), context},
                         {QStringLiteral("url"), pageUrl_},
                         {QStringLiteral("wait"), QStringLiteral("complete")}});
        }
        const QString value =
            socket
                .call(QStringLiteral("script.evaluate"),
                      {{QStringLiteral("expression"), expression},
                       {QStringLiteral("target"), QJsonObject{{QStringLiteral("context"), context}}},
                       {QStringLiteral("awaitPromise"), false}})
                .value(QLatin1String("result"))
                .toObject()
                .value(QLatin1String("result"))
                .toObject()
                .value(QLatin1String("value"))
                .toString();
        socket.call(QStringLiteral("session.end"), {});
        return value;
    }
    WebScript script(const QString& definitions) {
        home_->write(QStringLiteral("Config/WebAktarim.cfg"), definitions.toUtf8());
        return BuildWebScript(home_->file(QStringLiteral("Config/WebAktarim.cfg")), form_);
    }
    static inline TempHome* home_ = nullptr;
    static inline HeadlessFirefox* browser_ = nullptr;
    static inline QString pageUrl_;
    ReadingForm form_;
};

TEST_F(WebTransferInFirefox, BiDiFillsTheFormOfBothKinds) {
    const QString read = QStringLiteral("JSON.stringify([...document.querySelectorAll('input, "
                                        "textarea')].filter(e => !e.closest('#risky')).map(e => "
                                        "e.value).concat([seen.join(' ')]))");
    evaluate(QStringLiteral("''"), true);
    SendThroughRemoteDebugging({browser_->endpoint(), QStringLiteral("file://")}, script(kByName), 10000);
    EXPECT_EQ(QJsonDocument::fromJson(evaluate(read).toUtf8()).array().toVariantList(),
              (QVariantList{
                  kFirst, kLast, QString(), kAddress, QString(), QString(), QString(),
                  QStringLiteral("input:soyad change:soyad input:ad change:ad input:adres change:adres")}));
    evaluate(QStringLiteral("''"), true);
    SendThroughRemoteDebugging({browser_->endpoint(), QString()}, script(kByIndex), 10000);
    EXPECT_EQ(QJsonDocument::fromJson(evaluate(read).toUtf8()).array().toVariantList(),
              (QVariantList{QString(), QString(), QString(), QString(), kLast, QString(), kFirst,
                            QStringLiteral("input:i0 change:i0 input:i2 change:i2")}));
    EXPECT_THROW(SendThroughBiDi({browser_->endpoint(), QStringLiteral("https://")}, script(kByName), 10000),
                 EException);
}

TEST(DevToolsEndpoint, OnlyThisComputerIsAccepted) {
    for (const char* accepted : {"127.0.0.1:9222", "http://localhost:9222", "[::1]:9222", "127.0.0.2:1"}) {
        EXPECT_NO_THROW(DevToolsClient{QString::fromLatin1(accepted)}) << accepted;
    }
    for (const char* refused :
         {"10.0.0.5:9222", "otel.local:9222", "ws://127.0.0.1:9222", "127.0.0.1", "0.0.0.0:9222"}) {
        EXPECT_THROW(DevToolsClient{QString::fromLatin1(refused)}, EException) << refused;
    }
    // A closed port is said, not waited on.
    EXPECT_THROW(DevToolsClient(QStringLiteral("127.0.0.1:1"), 2000).pages(), EException);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
