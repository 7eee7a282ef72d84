#pragma once

#include "transfer/json_command_socket.h"

#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <vector>

// A browser's DevTools endpoint on this computer: the page list over HTTP and one command at a time
// over a page's WebSocket. No Origin header is sent (the browser refuses one it was not told to
// allow), and only loopback addresses are accepted, for the endpoint and for every page socket.
class DevToolsClient {
public:
    struct Page {
        QString url;
        QUrl socket;
    };

    // endpoint: "host:port" or "http://host:port"; raises the operator's message when it does not
    // name a loopback address.
    explicit DevToolsClient(const QString& endpoint, int timeoutMs = 5000);

    // The pages the browser shows, most recently active first.
    std::vector<Page> pages() const;
    // Sends one command to a page and returns its "result"; a protocol error raises.
    QJsonObject call(const Page& page, const QString& method, const QJsonObject& params) const;

    const QUrl& endpoint() const { return endpoint_; }

private:
    QByteArray httpGet(const QString& path) const;

    QUrl endpoint_;
    int timeoutMs_;
};
