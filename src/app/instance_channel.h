#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>

class QLocalSocket;

// The rendezvous between a running Vizor and a second start. The running instance listens under a
// name made of the main window class, the user and the program folder (as the file system resolves
// it), so a start with another folder never hands its picture to an instance working on another
// database, and a start with the same folder always meets the one that works on it. A second
// start hands over its first argument and waits until the running instance's scan command for it
// has finished, and learns whether it failed.
class InstanceChannel : public QObject {
    Q_OBJECT
public:
    explicit InstanceChannel(QObject* parent = nullptr);
    ~InstanceChannel() override;

    static QString channelName(const QString& programFolder);

    struct HandOverResult {
        bool delivered = false; // false: no running instance took the request
        QString error;          // why the running instance's scan command failed; empty when it did not
    };
    // Second start: hands path over and waits for the running instance's answer.
    static HandOverResult handOver(const QString& path, const QString& name);

    // First start: listen for hand-overs. False when another instance already listens.
    bool listen(const QString& name);

    // Answers the sender: an empty error when the scan command for its path went through.
    using Answer = std::function<void(const QString& error)>;
    // True while the sender still waits for its answer (it has not been stopped or timed out).
    using CallerWaiting = std::function<bool()>;
    // Each received path is passed, outside the socket's own signal, with the answer to give.
    using Receiver = std::function<void(const QString& path, Answer answer, CallerWaiting callerWaiting)>;
    void setReceiver(Receiver receiver) { receiver_ = std::move(receiver); }

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);

    QLocalServer server_;
    Receiver receiver_;
};
