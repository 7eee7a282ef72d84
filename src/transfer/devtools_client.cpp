/*
 * Talks to a browser's debugging endpoint on this machine. The constructor normalises and checks
 * the address once, so the other methods can rely on a loopback HTTP endpoint with a port. httpGet
 * sends a single blocking HTTP/1.1 GET over a raw socket and returns the body. pages filters the
 * JSON page list, and call opens a new command socket for each command. Every failure raises
 * instead of returning a value.
 */
#include "transfer/devtools_client.h"

#include "core/eexception.h"
#include "transfer/json_command_socket.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QTcpSocket>

namespace {

QString unreachable(const QUrl& endpoint, const QString& why) {
    return BrowserUnreachable(endpoint.toString(), why);
}

} // namespace

DevToolsClient::DevToolsClient(const QString& endpoint, int timeoutMs) : timeoutMs_(timeoutMs) {
    const QString text = endpoint.trimmed();
    endpoint_ = QUrl(text.contains(QLatin1String("://")) ? text : QStringLiteral("http://") + text);
    // QUrl::port() is -1 when no port is given, so an address without a port is refused.
    if (!endpoint_.isValid() || endpoint_.scheme() != QLatin1String("http") || endpoint_.port() <= 0 ||
        !IsLoopbackHost(endpoint_.host())) {
        RaiseError(QStringLiteral("Web Tarayici DevTools Adresi bu bilgisayarda bir adres olmalı "
                                  "(127.0.0.1:port): ") +
                   endpoint);
    }
}

QByteArray DevToolsClient::httpGet(const QString& path) const {
    QTcpSocket socket;
    // Without this, a configured proxy could carry the request off the machine.
    socket.setProxy(QNetworkProxy::NoProxy);
    socket.connectToHost(SocketHost(endpoint_.host()), static_cast<quint16>(endpoint_.port()));
    if (!socket.waitForConnected(timeoutMs_)) {
        RaiseError(unreachable(endpoint_, socket.errorString()));
    }
    const QByteArray request = "GET " + path.toUtf8() +
                               " HTTP/1.1\r\nHost: " + endpoint_.authority().toUtf8() +
                               "\r\nConnection: close\r\n\r\n";
    socket.write(request);
    QByteArray response;
    QElapsedTimer clock;
    clock.start();
    qsizetype bodyStart = -1;
    qsizetype length = -1;
    while (clock.elapsed() < timeoutMs_) {
        // Each wait gets only the time left of the overall budget, so the whole read stays within
        // timeoutMs_.
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(timeoutMs_ - int(clock.elapsed()))) {
            break; // closed or timed out: what came is all there is
        }
        response += socket.readAll();
        // The headers are parsed once, when the blank line first arrives; bodyStart then moves
        // past the four separator bytes.
        if (bodyStart < 0 && (bodyStart = response.indexOf("\r\n\r\n")) >= 0) {
            bodyStart += 4;
            for (const QByteArray& line : response.left(bodyStart).split('\n')) {
                if (line.toLower().startsWith("content-length:")) {
                    // mid(15) skips the 15 characters of "content-length:".
                    length = line.mid(15).trimmed().toLongLong();
                }
            }
        }
        // Stops once the declared body is complete; without a Content-Length the loop runs until
        // the peer closes or time runs out.
        if (bodyStart >= 0 && length >= 0 && response.size() - bodyStart >= length) {
            break;
        }
    }
    // Only a 200 answer with complete headers is accepted; otherwise the message carries the first
    // response line.
    if (bodyStart < 0 || !response.startsWith("HTTP/1.1 200")) {
        RaiseError(unreachable(endpoint_, QString::fromUtf8(response.left(response.indexOf('\r')))));
    }
    // With no length, everything after the headers is returned.
    return response.mid(bodyStart, length >= 0 ? length : -1);
}

std::vector<DevToolsClient::Page> DevToolsClient::pages() const {
    const QJsonDocument list = QJsonDocument::fromJson(httpGet(QStringLiteral("/json/list")));
    std::vector<Page> pages;
    for (const QJsonValue& entry : list.array()) {
        const QJsonObject target = entry.toObject();
        if (target.value(QLatin1String("type")).toString() != QLatin1String("page")) {
            continue;
        }
        const QUrl socket(target.value(QLatin1String("webSocketDebuggerUrl")).toString());
        // Page sockets on any non-loopback host are skipped, as are entries whose type is not
        // "page".
        if (socket.isValid() && IsLoopbackHost(socket.host())) {
            pages.push_back({target.value(QLatin1String("url")).toString(), socket});
        }
    }
    return pages;
}

QJsonObject DevToolsClient::call(const Page& page, const QString& method, const QJsonObject& params) const {
    JsonCommandSocket socket(page.socket, timeoutMs_);
    // A reply without a "result" object gives an empty object.
    return socket.call(method, params).value(QLatin1String("result")).toObject();
}
