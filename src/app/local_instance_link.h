/*
 * Ties one channel name to one InstanceChannel: handOver reaches the listener under that name, and
 * listen sets the receiver before it starts listening, so no request arrives without one.
 */
#pragma once

#include "app/instance_link.h"

// The instance link over the local socket of InstanceChannel.
class LocalInstanceLink : public InstanceLink {
public:
    explicit LocalInstanceLink(QString channelName) : channelName_(std::move(channelName)) {}

    InstanceChannel::HandOverResult handOver(const QString& path) override {
        return InstanceChannel::handOver(path, channelName_);
    }
    bool listen(InstanceChannel::Receiver receiver) override {
        channel_.setReceiver(std::move(receiver));
        return channel_.listen(channelName_);
    }

private:
    QString channelName_;
    InstanceChannel channel_;
};
