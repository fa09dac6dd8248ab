#pragma once
#include "engine/core/behaviour.h"

namespace bassline {

// A soft dark disc on the floor under a character, drawn by the renderer.
class BlobShadow : public Behaviour {
public:
    float radius = 0.45f;
    float opacity = 0.45f;
    float floorHeight = 0.02f;  // world height the disc is drawn at

    template <class V>
    void Visit(V& v) {
        v("radius", radius);
        v("opacity", opacity);
        v("floorHeight", floorHeight);
    }
};

}  // namespace bassline
