/*
 * Picks the resolution to scan at from what a device offers, and turns a range into a short list
 * to offer.
 */
#include "capture/scan_resolution.h"

#include <algorithm>
#include <array>

namespace {
// More steps than this are not worth offering one by one.
constexpr int kMaxListedSteps = 32;
constexpr std::array<int, 14> kCustomary = {50,  75,  100, 150,  200,  240,  300,
                                            400, 600, 800, 1200, 2400, 4800, 9600};
} // namespace

// Offered {75, 150, 300}: wishing 200 gives 300, and wishing 600 gives 300, the last.
int ChooseScanResolution(const std::vector<int>& offered, int wished) {
    int chosen = wished;
    if (!offered.empty()) {
        const auto atLeast =
            std::find_if(offered.begin(), offered.end(), [wished](int v) { return v >= wished; });
        chosen = atLeast != offered.end() ? *atLeast : offered.back();
    }
    return chosen == 0 ? 150 : chosen;
}

std::vector<int> ResolutionsOfRange(int min, int max, int quant) {
    std::vector<int> values;
    if (max < min) {
        return values;
    }
    if (quant <= 0) {
        quant = 1;
    }
    // min 75, max 600, quant 25: 21 steps, fewer than 32, so all 22 values are listed.
    if ((max - min) / quant < kMaxListedSteps) {
        for (int v = min; v <= max; v += quant) {
            values.push_back(v);
        }
        return values;
    }
    values.push_back(min);
    for (int v : kCustomary) {
        // Only customary values strictly inside the range and a whole number of steps from min.
        if (v > min && v < max && (v - min) % quant == 0) {
            values.push_back(v);
        }
    }
    values.push_back(max);
    return values;
}
