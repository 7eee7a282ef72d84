#pragma once

#include <QString>

// What the desk learns and the operator switches while it works, apart from the settings: the scanner
// used last, the resolution of the page in work (the scanner's choice, or what the picture file
// states) and the "Otomatik Tanı" switch. The start-up sequence owns the one instance and starts it
// from the settings; the scanner intake, the reading and the switch write it.
struct DeskState {
    QString scannerName;
    double workingResolution = 0;
    bool autoIdentify = false;
};
