#pragma once

#include <vector>

// The resolution to scan at: the first offered value at least the wished one, else the largest
// offered (the last), else the wished one when the device offers no list; 0 means 150.
int ChooseScanResolution(const std::vector<int>& offered, int wished);

// A device that offers a range instead of a list: every step when there are few, otherwise the
// customary scanner resolutions that fall on a step, with the range's ends.
std::vector<int> ResolutionsOfRange(int min, int max, int quant);
