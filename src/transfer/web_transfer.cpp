#include "transfer/web_transfer.h"

#include "config/settings.h"
#include "core/eexception.h"
#include "transfer/devtools_client.h"
#include "transfer/json_command_socket.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

namespace {

[[noreturn]] void noPage(const QString& prefix) {
    RaiseError(QStringLiteral("Web tarayıcısında aktarım yapılacak sayfa bulunamadı: ") +
               (prefix.isEmpty() ? QStringLiteral("(açık sayfa yok)") : prefix));
}

} // namespace

DevToolsTarget ReadDevToolsTarget(const Settings& settings) {
    const QString section = QStringLiteral("Aktarim");
    return {settings.ReadSetting(kMainSettings, section, QStringLiteral("Web Tarayici DevTools Adresi"),
                                 QString()),
            settings.ReadSetting(kMainSettings, section, QStringLiteral("Web Form Adresi"), QString())};
}

QString DevToolsExpression(const WebScript& script) {
    QString expression = WebScriptSource(script.text);
    if (script.kind == WebScriptKind::ByName) {
        return expression;
    }
    for (const QString& target : script.targets) {
        for (const char* event : {"input", "change"}) {
            expression += QStringLiteral(" if (%1) %1.dispatchEvent(new Event(\"%2\", {bubbles: true}));")
                              .arg(target, QLatin1String(event));
        }
    }
    return expression;
}

void SendThroughDevTools(const DevToolsTarget& target, const WebScript& script, int timeoutMs) {
    const DevToolsClient browser(target.endpoint, timeoutMs);
    const auto pages = browser.pages();
    const auto page = std::find_if(pages.begin(), pages.end(), [&](const DevToolsClient::Page& p) {
        return p.url.startsWith(target.pageUrlPrefix);
    });
    if (page == pages.end()) {
        noPage(target.pageUrlPrefix);
    }
    const QJsonObject result = browser.call(*page, QStringLiteral("Runtime.evaluate"),
                                            {{QStringLiteral("expression"), DevToolsExpression(script)},
                                             {QStringLiteral("returnByValue"), true},
                                             {QStringLiteral("userGesture"), true}});
    if (result.contains(QLatin1String("exceptionDetails"))) {
        const QJsonObject details = result.value(QLatin1String("exceptionDetails")).toObject();
        const QString why = details.value(QLatin1String("exception"))
                                .toObject()
                                .value(QLatin1String("description"))
                                .toString(details.value(QLatin1String("text")).toString());
        RaiseError(QStringLiteral("Web sayfasındaki form doldurulamadı: ") + why);
    }
}

void SendThroughBiDi(const DevToolsTarget& target, const WebScript& script, int timeoutMs) {
    const QUrl url(target.endpoint.trimmed());
    if (url.scheme() != QLatin1String("ws") || url.port() <= 0 || !IsLoopbackHost(url.host())) {
        RaiseError(QStringLiteral("Web Tarayici DevTools Adresi bu bilgisayarda bir adres olmalı "
                                  "(ws://127.0.0.1:port/session): ") +
                   target.endpoint);
    }
    JsonCommandSocket socket(url, timeoutMs);
    socket.call(QStringLiteral("session.new"), {{QStringLiteral("capabilities"), QJsonObject()}});
    const auto end = [&socket] {
        try {
            socket.call(QStringLiteral("session.end"), {});
        } catch (const EException&) {
            // the browser closes the socket as it ends the session
        }
    };
    try {
        const QJsonArray contexts = socket.call(QStringLiteral("browsingContext.getTree"), {})
                                        .value(QLatin1String("result"))
                                        .toObject()
                                        .value(QLatin1String("contexts"))
                                        .toArray();
        QString context;
        for (const QJsonValue& entry : contexts) {
            const QJsonObject c = entry.toObject();
            if (c.value(QLatin1String("url")).toString().startsWith(target.pageUrlPrefix)) {
                context = c.value(QLatin1String("context")).toString();
                break;
            }
        }
        if (context.isEmpty()) {
            noPage(target.pageUrlPrefix);
        }
        const QJsonObject result =
            socket
                .call(QStringLiteral("script.evaluate"),
                      {{QStringLiteral("expression"), DevToolsExpression(script)},
                       {QStringLiteral("target"), QJsonObject{{QStringLiteral("context"), context}}},
                       {QStringLiteral("awaitPromise"), false}})
                .value(QLatin1String("result"))
                .toObject();
        if (result.value(QLatin1String("type")).toString() == QLatin1String("exception")) {
            RaiseError(QStringLiteral("Web sayfasındaki form doldurulamadı: ") +
                       result.value(QLatin1String("exceptionDetails"))
                           .toObject()
                           .value(QLatin1String("text"))
                           .toString());
        }
    } catch (...) {
        end();
        throw;
    }
    end();
}

void SendThroughRemoteDebugging(const DevToolsTarget& target, const WebScript& script, int timeoutMs) {
    if (target.endpoint.trimmed().startsWith(QLatin1String("ws://"), Qt::CaseInsensitive)) {
        SendThroughBiDi(target, script, timeoutMs);
    } else {
        SendThroughDevTools(target, script, timeoutMs);
    }
}

void SendRecordToWebPage(const Settings& settings, const QString& cfgPath, const GuestRecord& record) {
    const WebScript script = BuildWebScript(cfgPath, record);
    RequireWebFieldNames(script);
    const DevToolsTarget target = ReadDevToolsTarget(settings);
    if (target.endpoint.isEmpty()) {
        RaiseError(QStringLiteral("Web sayfasına aktarım için tarayıcıyı uzaktan hata ayıklama ile başlatıp "
                                  "Vizor.Ini [Aktarim] \"Web Tarayici DevTools Adresi\" ayarını giriniz "
                                  "(örnek: 127.0.0.1:9222). Adres çubuğu yolu kapalıdır: tarayıcılar "
                                  "yapıştırılan javascript: adresini aramaya çevirip misafir bilgilerini "
                                  "arama motoruna gönderebilir."));
    }
    SendThroughRemoteDebugging(target, script);
}
