/*
 * Keeps one WebSocket to a local browser endpoint and makes each command a blocking call. The free
 * helpers vet and rewrite the host before the constructor opens the socket. call() tags each
 * command with a new id. The handler set up in the constructor stores only the answer carrying
 * that id in reply_, and wait() tests reply_ while a local event loop runs. failure_ collects the
 * socket's error, a close or a timeout, and both the constructor and call() word their raised
 * message from it.
 */
#include "transfer/json_command_socket.h"

#include "core/eexception.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QTimer>

// Brackets are stripped so that "[::1]" parses. Any name other than localhost does not parse as an
// address, is null, and so is refused.
bool IsLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    QString bare = host;
    if (bare.startsWith(u'[') && bare.endsWith(u']')) {
        bare = bare.mid(1, bare.size() - 2);
    }
    const QHostAddress address(bare);
    return !address.isNull() && address.isLoopback();
}

// Only the name localhost is rewritten; literal addresses pass unchanged.
QString SocketHost(const QString& host) {
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ? QStringLiteral("127.0.0.1")
                                                                              : host;
}

QString BrowserUnreachable(const QString& where, const QString& why) {
    return QStringLiteral("Web tarayıcısına bağlanılamadı (%1): %2").arg(where, why);
}

#ifdef VIZOR_NO_WEBSOCKETS

// Raises at once. The wait and call below loop on nothing: wait only evaluates done(), and call
// answers an empty object.
JsonCommandSocket::JsonCommandSocket(const QUrl& url, int timeoutMs) : url_(url), timeoutMs_(timeoutMs) {
    RaiseError(
        BrowserUnreachable(url.toString(), QStringLiteral("bu Vizor kurulumu WebSocket desteği olmadan "
                                                          "yapıldı; web formuna aktarım yapılamaz")));
}

JsonCommandSocket::~JsonCommandSocket() = default;

bool JsonCommandSocket::wait(const std::function<bool()>& done) {
    return done();
}

QJsonObject JsonCommandSocket::call(const QString&, const QJsonObject&) {
    return {};
}

#else

JsonCommandSocket::JsonCommandSocket(const QUrl& url, int timeoutMs) : url_(url), timeoutMs_(timeoutMs) {
    // The host is checked before anything is opened, so no connection is ever started to a host
    // that is not loopback.
    if (!IsLoopbackHost(url.host())) {
        RaiseError(BrowserUnreachable(url.toString(), QStringLiteral("bu bilgisayarda bir adres değil")));
    }
    QUrl target = url;
    target.setHost(SocketHost(url.host()));
    // With no proxy, the connection goes straight to the loopback address instead of through a
    // system proxy.
    socket_.setProxy(QNetworkProxy::NoProxy);
    QObject::connect(&socket_, &QWebSocket::textMessageReceived, &socket_, [this](const QString& message) {
        const QJsonObject answer = QJsonDocument::fromJson(message.toUtf8()).object();
        // awaited_ is -1 between calls, and a message without an id reads as -1. So events, and
        // answers arriving outside a call, are dropped.
        if (awaited_ >= 0 && answer.value(QLatin1String("id")).toInt(-1) == awaited_) {
            reply_ = answer;
        }
    });
    QObject::connect(&socket_, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), &socket_,
                     [this] { failure_ = socket_.errorString(); });
    socket_.open(target); // no origin given: no Origin header
    // On a timeout without a socket error, wait() has already put a reason into failure_, so the
    // message is never without one.
    if (!wait([this] { return socket_.state() == QAbstractSocket::ConnectedState; })) {
        RaiseError(BrowserUnreachable(url_.toString(), failure_));
    }
}

JsonCommandSocket::~JsonCommandSocket() {
    socket_.abort();
}

// Each connected, message or error signal re-tests done() and stops on any recorded failure. A
// close always stops the loop with a reason.
bool JsonCommandSocket::wait(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    const auto check = [&] {
        if (done() || !failure_.isEmpty()) {
            loop.quit();
        }
    };
    QObject::connect(&socket_, &QWebSocket::connected, &loop, check);
    // Slots run in the order they were connected, so the constructor's handler has already stored
    // reply_ when this check tests it.
    QObject::connect(&socket_, &QWebSocket::textMessageReceived, &loop, check);
    QObject::connect(&socket_, &QWebSocket::disconnected, &loop, [&] {
        if (failure_.isEmpty()) {
            failure_ = QStringLiteral("bağlantı kapandı");
        }
        loop.quit();
    });
    QObject::connect(&socket_, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), &loop, check);
    timer.start(timeoutMs_);
    // When the condition already holds, no loop is run.
    if (!done()) {
        loop.exec();
    }
    if (timedOut && failure_.isEmpty()) {
        failure_ = QStringLiteral("zaman aşımı");
    }
    // The result is done() itself, so an answer that arrived just before a failure still counts.
    return done();
}

QJsonObject JsonCommandSocket::call(const QString& method, const QJsonObject& params) {
    // Ids start at 1 and grow with each call. Clearing reply_ keeps an earlier answer from ending
    // this wait.
    awaited_ = ++lastId_;
    reply_ = {};
    const QJsonObject command{{QStringLiteral("id"), awaited_},
                              {QStringLiteral("method"), method},
                              {QStringLiteral("params"), params}};
    socket_.sendTextMessage(QString::fromUtf8(QJsonDocument(command).toJson(QJsonDocument::Compact)));
    if (!wait([this] { return !reply_.isEmpty(); })) {
        RaiseError(BrowserUnreachable(url_.toString(), failure_));
    }
    // Reset so that messages after this answer are not stored.
    awaited_ = -1;
    const QJsonValue error = reply_.value(QLatin1String("error"));
    // For BiDi, the code and message are joined; an error of "unknown command" with message "x"
    // reads "unknown command: x".
    if (!error.isUndefined()) {
        // DevTools: {"error": {"message": ...}}; BiDi: {"type": "error", "error": code, "message": ...}.
        const QString why = error.isObject() ? error.toObject().value(QLatin1String("message")).toString()
                                             : error.toString() + QStringLiteral(": ") +
                                                   reply_.value(QLatin1String("message")).toString();
        RaiseError(QStringLiteral("Web tarayıcısı komutu reddetti (%1): %2").arg(method, why));
    }
    return reply_;
}

#endif
