#pragma once

#include <QEventLoop>
#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <functional>
#ifndef VIZOR_NO_WEBSOCKETS
#include <QWebSocket>
#endif

// One WebSocket to a browser's remote-control endpoint on this computer, over which commands go out as
// JSON objects with an id and come back answered under that id; events in between are passed over.
// Both the DevTools protocol and WebDriver BiDi talk this way. No Origin header is sent and only
// loopback addresses are opened. A build made without Qt WebSockets (VIZOR_NO_WEBSOCKETS) says on
// connecting that it cannot talk to a browser.
class JsonCommandSocket {
public:
    // Connects; raises the operator's message when the browser does not answer in time.
    JsonCommandSocket(const QUrl& url, int timeoutMs);
    ~JsonCommandSocket();
    JsonCommandSocket(const JsonCommandSocket&) = delete;
    JsonCommandSocket& operator=(const JsonCommandSocket&) = delete;

    // The command's answer; an answer that reports an error raises it.
    QJsonObject call(const QString& method, const QJsonObject& params);

private:
    // Runs the event loop until done() or the time is up; false when the time ran out or the socket closed.
    bool wait(const std::function<bool()>& done);

    QUrl url_;
    int timeoutMs_;
#ifndef VIZOR_NO_WEBSOCKETS
    QWebSocket socket_;
#endif
    int lastId_ = 0;
    QJsonObject reply_;
    int awaited_ = -1;
    QString failure_;
};

// True for 127.0.0.0/8, ::1 and "localhost".
bool IsLoopbackHost(const QString& host);
// "localhost" taken as 127.0.0.1 so that no name lookup can lead elsewhere.
QString SocketHost(const QString& host);
// "Web tarayıcısına bağlanılamadı (where): why".
QString BrowserUnreachable(const QString& where, const QString& why);
