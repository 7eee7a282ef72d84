#include "app/instance_channel.h"

#include "core/app_title.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QLocalSocket>
#include <QPointer>

namespace {
constexpr int kConnectTimeoutMs = 2000;
constexpr quint8 kSucceeded = 1;
constexpr quint8 kFailed = 2;

QString sanitised(QString text) {
    for (QChar& c : text) {
        if (!c.isLetterOrNumber()) {
            c = QLatin1Char('_');
        }
    }
    return text;
}
} // namespace

InstanceChannel::InstanceChannel(QObject* parent) : QObject(parent) {
    // Only the same user may hand a file to this instance.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &InstanceChannel::onNewConnection);
}

InstanceChannel::~InstanceChannel() {
    server_.close();
}

QString InstanceChannel::channelName(const QString& programFolder) {
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty()) {
        user = qEnvironmentVariable("LOGNAME");
    }
    // A digest keeps the socket's path short whatever the folder's name is.
    // A folder reached through a link is the same folder, so the same database: one instance for both.
    const QString canonical = QDir(programFolder).canonicalPath();
    const QString folder =
        canonical.isEmpty() ? QDir::cleanPath(QDir(programFolder).absolutePath()) : canonical;
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    // The display is no part of the name: one folder holds one database, and ":0" and ":0.0" name the
    // same screen, so a second window on either would save beside the first.
    return kMainWindowClass + QLatin1Char('-') + sanitised(user) + QLatin1Char('-') + digest;
}

InstanceChannel::HandOverResult InstanceChannel::handOver(const QString& path, const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kConnectTimeoutMs)) {
        return {};
    }
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << path;
    socket.write(message);
    socket.flush();
    // Like a synchronous window message: wait for as long as the scan command runs.
    QDataStream in(&socket);
    while (true) {
        in.startTransaction();
        quint8 status = 0;
        QString error;
        in >> status >> error;
        if (in.commitTransaction()) {
            return {true, status == kSucceeded ? QString() : error};
        }
        if (socket.state() != QLocalSocket::ConnectedState || !socket.waitForReadyRead(-1)) {
            // The running instance took the request but ended before it answered.
            return {true, QStringLiteral("Çalışan Vizor isteği cevaplamadan kapandı.")};
        }
    }
}

bool InstanceChannel::listen(const QString& name) {
    if (server_.listen(name)) {
        return true;
    }
    // A socket left behind by a crashed instance answers nobody; take its place.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(kConnectTimeoutMs)) {
        return false;
    }
    QLocalServer::removeServer(name);
    return server_.listen(name);
}

void InstanceChannel::onNewConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        if (socket->bytesAvailable() > 0) {
            onReadyRead(socket);
        }
    }
}

void InstanceChannel::onReadyRead(QLocalSocket* socket) {
    QDataStream in(socket);
    in.startTransaction();
    QString path;
    in >> path;
    if (!in.commitTransaction()) {
        return; // the rest of the message is still on its way
    }
    // The sender may be gone by the time the scan ends (stopped by Ctrl+C or a time-out); the answer
    // then goes nowhere.
    QPointer<QLocalSocket> guard(socket);
    Answer answer = [guard](const QString& error) {
        if (guard && guard->state() == QLocalSocket::ConnectedState) {
            QByteArray reply;
            QDataStream out(&reply, QIODevice::WriteOnly);
            out << (error.isEmpty() ? kSucceeded : kFailed) << error;
            guard->write(reply);
            guard->flush();
            guard->disconnectFromServer();
        }
    };
    CallerWaiting callerWaiting = [guard] {
        if (guard && guard->state() == QLocalSocket::ConnectedState) {
            // A stopped sender's end of the socket is closed; reading notices it without waiting.
            guard->waitForReadyRead(0);
        }
        return guard && guard->state() == QLocalSocket::ConnectedState;
    };
    // The scan runs event loops of its own (dialogs, recognition) in which the socket may be closed
    // and deleted; it must not run inside the socket's own signal.
    QMetaObject::invokeMethod(
        this,
        [this, path, answer = std::move(answer), callerWaiting = std::move(callerWaiting)] {
            if (receiver_) {
                receiver_(path, answer, callerWaiting);
            } else {
                answer(QString());
            }
        },
        Qt::QueuedConnection);
}
