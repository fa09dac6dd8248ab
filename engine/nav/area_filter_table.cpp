/*
 * Shares the crowd's query filters among agents by area mask, counting the users of each slot.
 * Each Acquire needs one Release, or its slot stays taken.
 */
#include "engine/nav/area_filter_table.h"

#include <DetourCrowd.h>

#include <string>

#include "engine/nav/nav_error.h"

namespace bassline::nav {

int AreaFilterTable::Acquire(std::uint32_t mask) {
    // Only 16 areas exist; bits above them never match a polygon.
    mask &= 0xFFFFu;
    int freeSlot = -1;
    for (int i = 0; i < kSlots; ++i) {
        if (users_[i] > 0 && masks_[i] == mask) {
            ++users_[i];
            return i;
        }
        // The scan goes on past a free slot, since a later one may already hold this mask.
        if (users_[i] == 0 && freeSlot < 0) freeSlot = i;
    }
    if (freeSlot < 0)
        throw NavError("navigation: more than " + std::to_string(kSlots) + " different area masks in use at once");
    dtQueryFilter* filter = crowd_.getEditableFilter(freeSlot);
    filter->setIncludeFlags(static_cast<unsigned short>(mask));
    filter->setExcludeFlags(0);
    masks_[freeSlot] = mask;
    users_[freeSlot] = 1;
    return freeSlot;
}

void AreaFilterTable::Release(int slot) {
    // The filter keeps its flags; an unused slot is rewritten when Acquire next picks it.
    if (slot >= 0 && slot < kSlots && users_[slot] > 0) --users_[slot];
}

}  // namespace bassline::nav
