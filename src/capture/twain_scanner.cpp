/*
 * Adapts the TWAIN source manager to the program's Scanner interface. sources() lists each TWAIN
 * source under its product name. open() returns a session that keeps that name, the chosen
 * resolution and the border-and-deskew request until acquire() hands them all to one Scan call.
 * Text passes between Qt strings and the manager's narrow strings through the local 8-bit code
 * page in both directions, so open() receives a name in the encoding sources() read it in.
 */
#include "capture/twain_scanner.h"

#include "capture/twain_source_manager.h"
#include "core/eexception.h"

namespace {

QString fromAnsi(const std::string& text) {
    return QString::fromLocal8Bit(text.c_str());
}

class TwainSession : public ScannerSession {
public:
    explicit TwainSession(std::string productName) : productName_(std::move(productName)) {}

    // Each call opens the source anew through the manager. An error text becomes an EException,
    // while an empty list with no error is returned as it is.
    std::vector<int> xResolutions() override {
        std::string error;
        std::vector<int> values = manager_.XResolutions(productName_, &error);
        if (!error.empty()) {
            throw EException(QString::fromStdString(error));
        }
        return values;
    }
    void setResolution(int dpi) override { dpi_ = dpi; }
    void requestBorderDetectionAndDeskew() override { borderAndDeskew_ = true; }

    // Progress is reported only at 0 and 100. The manager polls the cancel token through the
    // lambda while it waits for a page. No bytes and no error means the source gave no page
    // (cancelled or closed), which returns a null QImage without reporting 100.
    QImage acquire(const ScanProgress& progress, const CancelToken& cancel) override {
        if (progress) {
            progress(0);
        }
        const TwainPage page =
            manager_.Scan({productName_, dpi_, borderAndDeskew_, [&cancel] { return cancel.isCancelled(); }});
        if (!page.error.empty()) {
            throw EException(QString::fromStdString(page.error));
        }
        if (page.bmpFile.empty()) {
            return {};
        }
        if (progress) {
            progress(100);
        }
        return QImage::fromData(page.bmpFile.data(), static_cast<int>(page.bmpFile.size()), "BMP");
    }

private:
    TwainSourceManager manager_;
    std::string productName_;
    int dpi_ = 0;
    bool borderAndDeskew_ = false;
};

} // namespace

std::vector<ScanSource> TwainScanner::sources() {
    std::string error;
    std::vector<ScanSource> sources;
    for (const TwainSource& source : TwainSourceManager().Sources(&error)) {
        // Both ScanSource fields take the product name, so whatever is shown is also what open()
        // later receives.
        sources.push_back({fromAnsi(source.productName), fromAnsi(source.productName)});
    }
    return sources;
}

std::unique_ptr<ScannerSession> TwainScanner::open(const QString& device) {
    return std::make_unique<TwainSession>(device.toLocal8Bit().toStdString());
}
