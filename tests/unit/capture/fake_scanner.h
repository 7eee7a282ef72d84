/*
 * Stands in for a Scanner: sources() returns sourceList, and open() records the device and hands
 * out a session. The session reads resolutions and the page from the fake and records each
 * resolution set and border request back on it. A session holds a reference to its FakeScanner, so
 * it must not outlive it.
 */
#pragma once

#include "capture/scanner.h"

#include <QStringList>

// A scanner in memory: fixed sources, a fixed resolution list, and one page per acquisition.
// It notes what the intake asked of it.
class FakeScanner : public Scanner {
public:
    std::vector<ScanSource> sourceList;
    std::vector<int> resolutions;
    QImage page;

    QStringList opened;
    std::vector<int> resolutionsSet;
    int borderRequests = 0;

    std::vector<ScanSource> sources() override { return sourceList; }

    std::unique_ptr<ScannerSession> open(const QString& device) override {
        opened << device;
        return std::make_unique<Session>(*this);
    }

private:
    class Session : public ScannerSession {
    public:
        explicit Session(FakeScanner& owner) : owner_(owner) {}
        std::vector<int> xResolutions() override { return owner_.resolutions; }
        void setResolution(int dpi) override { owner_.resolutionsSet.push_back(dpi); }
        void requestBorderDetectionAndDeskew() override { ++owner_.borderRequests; }
        // Reports 100 percent once when a progress callback is given, then returns a null image if
        // cancelled, or else the stored page.
        QImage acquire(const ScanProgress& progress, const CancelToken& cancel) override {
            if (progress) {
                progress(100);
            }
            return cancel.isCancelled() ? QImage() : owner_.page;
        }

    private:
        FakeScanner& owner_;
    };
};
