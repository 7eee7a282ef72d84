#pragma once

#include "core/cancel_token.h"

#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// One attached scanner: the name people read on it (vendor and model) and the name the driver
// opens it by.
struct ScanSource {
    QString name;
    QString device;
};

// Percent of the page transferred, 0 to 100. Called on the scanning thread.
using ScanProgress = std::function<void(int percent)>;

// An opened device. Its calls block; none of them shows a driver dialog.
class ScannerSession {
public:
    virtual ~ScannerSession() = default;
    // The horizontal resolutions the device offers, in its order; empty when it offers no list.
    virtual std::vector<int> xResolutions() = 0;
    // Both axes at once: a device with separate axes gets the same value on each.
    virtual void setResolution(int dpi) = 0;
    // Asks the device to find the document's edges and straighten it, where it offers that.
    virtual void requestBorderDetectionAndDeskew() = 0;
    // One page; a null image when the device delivered none (no paper, cancelled). The token is
    // looked at between the device's reads: once it is raised the scan is cancelled at the device.
    // Device failures raise EException.
    virtual QImage acquire(const ScanProgress& progress, const CancelToken& cancel) = 0;
};

// The platform's scanner layer.
class Scanner {
public:
    virtual ~Scanner() = default;
    // Attached sources in the driver's order.
    virtual std::vector<ScanSource> sources() = 0;
    virtual std::unique_ptr<ScannerSession> open(const QString& device) = 0;
};
