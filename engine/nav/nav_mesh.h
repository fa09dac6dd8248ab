#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nav/nav_build_input.h"

class dtNavMesh;

namespace bassline::nav {

// A baked navigation mesh: one Detour tile plus the names of its areas. Each polygon's Detour
// area is its area index, and its flags hold the single bit (1 << index), so an area mask is
// directly a query filter's include flags.
class NavMesh {
public:
    static constexpr int kMaxAreas = 16;
    // The bake's grid (cells across the floors' extent) holds at most this many cells: about
    // 300 m square at the default 0.15 m cell. A larger one takes minutes and gigabytes.
    static constexpr double kMaxGridCells = 2048.0 * 2048.0;
    // Cells of the grid over the floors' extent from `min` to `max` (x and z), padding included.
    static double GridCells(double minX, double minZ, double maxX, double maxZ, float cellSize);

    // Bakes with Recast. Throws NavError naming the problem (empty input, unknown or duplicate
    // area names, a failed build step).
    static NavMesh Bake(const NavBuildInput& input);

    NavMesh(NavMesh&&) noexcept;
    NavMesh& operator=(NavMesh&&) noexcept;
    ~NavMesh();

    // Index of the named area, -1 if there is none.
    int GetAreaFromName(std::string_view name) const;
    const std::vector<std::string>& areaNames() const { return areaNames_; }
    const NavBakeSettings& settings() const { return settings_; }
    int polygonCount() const;

    dtNavMesh* detour() const { return mesh_.get(); }

private:
    struct DetourDeleter {
        void operator()(dtNavMesh* mesh) const;
    };

    NavMesh() = default;

    std::unique_ptr<dtNavMesh, DetourDeleter> mesh_;
    std::vector<std::string> areaNames_;
    NavBakeSettings settings_;
};

}  // namespace bassline::nav
