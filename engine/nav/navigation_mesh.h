#pragma once
#include <string_view>

namespace bassline {

// What game code asks of the scene's navigation mesh as a whole.
class NavigationMesh {
public:
    static constexpr int AllAreas = -1;

    // Index of the named area in settings.json "navAreas" ("Walkable" is 0); -1 when the name
    // is unknown or the engine runs without navigation. The bit (1 << index) of an agent's area
    // mask lets it walk that area.
    static int GetAreaFromName(std::string_view name);
};

}  // namespace bassline
