#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace bassline {

// A walkable box of level geometry: its top face is floor of the scene's navigation mesh.
// The box sits at the object's world position plus `center` (turned with the object about y),
// is `size` across (x and z) and `size.y` thick, and turns with the object's y rotation. Every
// surface of a scene is baked, active or not: a locked lounge is floor of its own area.
class NavSurface : public Component {
public:
    Vector3 center{0, 0, 0};
    Vector3 size{1, 0.1f, 1};
    std::string area = "Walkable";  // one of the names in settings.json "navAreas"

    template <class V>
    void Visit(V& v) {
        v("center", center);
        v("size", size);
        v("area", area);
    }
};

}  // namespace bassline
