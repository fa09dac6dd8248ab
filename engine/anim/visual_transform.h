#pragma once
// A change to how an object and everything below it is drawn, about the object's own origin:
// a squash, a spin, a lift. Effects (a bounce, a spinning note) write it; the transforms never
// move, so nothing the game reads sees it.
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace bassline {

class VisualTransform : public Behaviour {
public:
    ~VisualTransform() override;

    Vector3 offset{0, 0, 0};    // in the object's own space
    Vector3 rotation{0, 0, 0};  // degrees
    Vector3 scale{1, 1, 1};

    template <class V>
    void Visit(V& v) {
        v("offset", offset);
        v("rotation", rotation);
        v("scale", scale);
    }

    bool IsIdentity() const;
    // The change, in the object's own space.
    Matrix4 LocalMatrix() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace bassline
