/*
 * Keeps one process-wide flag in an atomic boolean that the two functions read and set.
 */
#include "output/card_design_flag.h"

#include <atomic>

namespace {
std::atomic<bool> designNext{false};
} // namespace

bool CardDesignFlag() {
    return designNext.load();
}

void SetCardDesignFlag(bool design) {
    designNext.store(design);
}
