#pragma once
#include <cstdint>

namespace bassline {

// What one level of the DJ booth's upgrade adds.
struct DJUpgrade {
    int32_t DJStackSize = 0;    // places added to the booth's record plate
    float recordDuration = 0;   // seconds added to each record's play
    int32_t baseCost = 0;       // level L + 1 costs baseCost x (L + 1)
    int32_t increaseCostPerLevel = 0;  // kept for content; prices do not use it

    template <class V>
    void Visit(V& v) {
        v("DJStackSize", DJStackSize);
        v("recordDuration", recordDuration);
        v("baseCost", baseCost);
        v("increaseCostPerLevel", increaseCostPerLevel);
    }
};

}  // namespace bassline
