#pragma once

#include "reading/scan_info.h"

// The identity card's two sides as templates. Point order decides alignment ties and which field a
// word shared by two points lands in last, so it must not change.
SScanInfos CardFrontTemplate();
SScanInfos CardBackTemplate();

// Built once when the program starts and kept for the run; the side detection and both card readers
// use the same pair.
struct CardTemplates {
    SScanInfos front;
    SScanInfos back;
};

CardTemplates BuildCardTemplates();
