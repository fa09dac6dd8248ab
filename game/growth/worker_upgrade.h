#pragma once
#include <cstdint>

namespace bassline {

// What one level of a carrier's upgrade adds (the player, a waiter, a bodyguard).
struct WorkerUpgrade {
    float workerMoveSpeed = 0;  // walking speed added
    int32_t workerStackSize = 0;  // items added to the carried stack
    int32_t baseCost = 0;       // level L + 1 costs baseCost x (L + 1)
    int32_t increaseCostPerLevel = 0;  // kept for content; prices do not use it

    template <class V>
    void Visit(V& v) {
        v("workerMoveSpeed", workerMoveSpeed);
        v("workerStackSize", workerStackSize);
        v("baseCost", baseCost);
        v("increaseCostPerLevel", increaseCostPerLevel);
    }
};

}  // namespace bassline
