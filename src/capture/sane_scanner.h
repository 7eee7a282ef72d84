#pragma once

#include "capture/scanner.h"

// Scanners through SANE. Sources are named "vendor model" and opened by their SANE device name.
// SANE is not thread-safe, so every call into it is serialised; any one thread may use it.
class SaneScanner : public Scanner {
public:
    std::vector<ScanSource> sources() override;
    std::unique_ptr<ScannerSession> open(const QString& device) override;
};
