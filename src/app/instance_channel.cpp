#include "app/instance_channel.h"

#include "form/app_title.h"

#include <QDataStream>
#include <QLocalSocket>
#include <QPointer>

namespace {
constexpr int kConnectTimeoutMs = 2000;
constexpr char kDone = 1;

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

QString InstanceChannel::channelName() {
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty()) {
        user = qEnvironmentVariable("LOGNAME");
    }
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty()) {
        display = qEnvironmentVariable("DISPLAY");
    }
    return kMainWindowClass + QLatin1Char('-') + sanitised(user) + QLatin1Char('-') + sanitised(display);
}

bool InstanceChannel::handOver(const QString& path, const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kConnectTimeoutMs)) {
        return false;
    }
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << path;
    socket.write(message);
    socket.flush();
    // Like a synchronous window message: wait for as long as the scan command runs.
    while (socket.state() == QLocalSocket::ConnectedState) {
        if (socket.waitForReadyRead(-1) && socket.read(1) == QByteArray(1, kDone)) {
            return true;
        }
    }
    // The running instance took the request even if it ended before answering.
    return true;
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
    QPointer<QLocalSocket> guard(socket);
    auto done = [guard] {
        if (guard && guard->state() == QLocalSocket::ConnectedState) {
            guard->write(QByteArray(1, kDone));
            guard->flush();
            guard->disconnectFromServer();
        }
    };
    if (receiver_) {
        receiver_(path, done);
    } else {
        done();
    }
}
