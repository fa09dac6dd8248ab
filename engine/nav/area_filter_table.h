#pragma once

#include <array>
#include <cstdint>

class dtCrowd;

namespace bassline::nav {

// Detour crowd agents pick one of a few shared query filters by index. This table hands out a
// filter per distinct area mask in use, reference counted, so any number of agents can share
// the handful of masks a club needs.
class AreaFilterTable {
public:
    static constexpr int kSlots = 16;

    explicit AreaFilterTable(dtCrowd& crowd) : crowd_(crowd) {}

    // Filter index for the mask, taking a reference. Throws NavError when every slot already
    // holds another mask.
    int Acquire(std::uint32_t mask);
    void Release(int slot);

private:
    dtCrowd& crowd_;
    std::array<std::uint32_t, kSlots> masks_{};
    std::array<int, kSlots> users_{};
};

}  // namespace bassline::nav
