#pragma once

#include <cstdint>

namespace bassline::nav {

// Handle to an agent of a NavWorld. A handle outlives its agent safely: once the agent is
// removed, the world no longer recognises it (the slot's generation has moved on).
struct NavAgentId {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;

    bool valid() const { return index != UINT32_MAX; }
    friend bool operator==(NavAgentId, NavAgentId) = default;
};

}  // namespace bassline::nav
