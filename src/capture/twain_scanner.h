#pragma once

#include "capture/scanner.h"

// Scanners through the TWAIN data source manager on Windows. A source is named and opened by its
// product name, the name TWAIN's own source lists show. The manager is opened for each step on
// the thread that runs it, so the desk's worker threads may call in turn.
class TwainScanner : public Scanner {
public:
    std::vector<ScanSource> sources() override;
    std::unique_ptr<ScannerSession> open(const QString& device) override;
};
