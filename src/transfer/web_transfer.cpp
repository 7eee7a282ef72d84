#include "transfer/web_transfer.h"

#include "config/settings.h"
#include "core/eexception.h"
#include "transfer/devtools_client.h"

#include <QJsonObject>
#include <algorithm>

void SendThroughAddressBar(WebAddressBar& bar, const WebScript& script) {
    bar.SetClipboardText(script.text);
    bar.SetAddressText(script.text);
    bar.PressEnter();
}

DevToolsTarget ReadDevToolsTarget(const Settings& settings) {
    const QString section = QStringLiteral("Aktarim");
    return {settings.ReadSetting(kMainSettings, section, QStringLiteral("Web Tarayici DevTools Adresi"),
                                 QString()),
            settings.ReadSetting(kMainSettings, section, QStringLiteral("Web Form Adresi"), QString())};
}

QString DevToolsExpression(const WebScript& script) {
    QString expression = WebScriptSource(script.text);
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
        RaiseError(
            QStringLiteral("Web tarayıcısında aktarım yapılacak sayfa bulunamadı: ") +
            (target.pageUrlPrefix.isEmpty() ? QStringLiteral("(açık sayfa yok)") : target.pageUrlPrefix));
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
