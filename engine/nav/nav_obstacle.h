#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace bassline {

// A box carved out of the scene's navigation mesh (a bar counter, a table, a wall), placed
// like a NavSurface: world position plus `center`, `size` across, the object's y rotation.
class NavObstacle : public Component {
public:
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};

    template <class V>
    void Visit(V& v) {
        v("center", center);
        v("size", size);
    }
};

}  // namespace bassline
