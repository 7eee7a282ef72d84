#pragma once

#include "reading/pattern.h"

#include <QString>
#include <vector>

// One point of a template: where a field lies (150-unit grid, y downward), which shape its text
// should have and which field of the reading form receives it. Only differences between points
// matter; the page position is found by alignment.
struct SScanInfo {
    int x = 0;
    int y = 0;
    QString target;                   // field name of ReadingForm, edits::kDiscarded for points only scored
    const Pattern* pattern = nullptr; // never null in a built template
};

using SScanInfos = std::vector<SScanInfo>;
