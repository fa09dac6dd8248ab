#pragma once
#include <cstdint>

namespace bassline {

// What one level of a bar counter's upgrade adds, and what the first level costs.
struct ProducerUpgrade {
    int32_t stackSize = 0;      // layers added to the counter's grid
    float produceSpeed = 0;     // seconds taken off the production interval
    int32_t baseCost = 0;       // level L + 1 costs baseCost x (L + 1)
    int32_t increaseCostPerLevel = 0;  // kept for content; prices do not use it

    template <class V>
    void Visit(V& v) {
        v("stackSize", stackSize);
        v("produceSpeed", produceSpeed);
        v("baseCost", baseCost);
        v("increaseCostPerLevel", increaseCostPerLevel);
    }
};

}  // namespace bassline
