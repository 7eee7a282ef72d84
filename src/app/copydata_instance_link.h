#pragma once

#include "app/copydata_window.h"
#include "app/instance_link.h"

#include <memory>

// The instance link that hotel programs on Windows already use: a hidden window of class
// TFZidizaZodo3 receives the picture's path by WM_COPYDATA and answers once it has been read.
class CopyDataInstanceLink : public InstanceLink {
public:
    InstanceChannel::HandOverResult handOver(const QString& path) override;
    bool listen(InstanceChannel::Receiver receiver) override;

private:
    bool receive(const std::u16string& path);

    InstanceChannel::Receiver receiver_;
    std::unique_ptr<CopyDataWindow> window_;
};
