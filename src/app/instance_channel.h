#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QLocalSocket;

// The rendezvous between a running Vizor and a second start. The running instance listens under a
// name made of the main window class, the user and the display; a second start hands over its
// first argument and waits until the running instance's scan command for it has finished.
class InstanceChannel : public QObject {
    Q_OBJECT
public:
    explicit InstanceChannel(QObject* parent = nullptr);
    ~InstanceChannel() override;

    static QString channelName();

    // Second start: true when a running instance took the path and finished its scan command.
    static bool handOver(const QString& path, const QString& name = channelName());

    // First start: listen for hand-overs. False when another instance already listens.
    bool listen(const QString& name = channelName());

    // Each received path is passed with a completion callback that answers the sender.
    using Receiver = std::function<void(const QString& path, std::function<void()> done)>;
    void setReceiver(Receiver receiver) { receiver_ = std::move(receiver); }

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);

    QLocalServer server_;
    Receiver receiver_;
};
