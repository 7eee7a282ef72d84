#pragma once

#include "app/instance_channel.h"

#include <QString>

// How a second start reaches the running Vizor of the same program folder, whatever the system:
// a local socket on Linux, the window of class TFZidizaZodo3 and WM_COPYDATA on Windows.
class InstanceLink {
public:
    virtual ~InstanceLink() = default;
    // Second start: hands path over and waits until the running instance has read it.
    virtual InstanceChannel::HandOverResult handOver(const QString& path) = 0;
    // First start: takes hand-overs from now on. False when another instance already takes them.
    virtual bool listen(InstanceChannel::Receiver receiver) = 0;
};
