#pragma once
#include <cstdint>

#include "engine/core/behaviour.h"

namespace bassline {

template <class T>
class RenderList;

// A soft dark disc on the floor under a character, drawn by the renderer.
class BlobShadow : public Behaviour {
public:
    ~BlobShadow() override;

    float radius = 0.45f;
    float opacity = 0.45f;
    float floorHeight = 0.02f;  // world height the disc is drawn at

    void OnEnable() override;
    void OnDisable() override;

    template <class V>
    void Visit(V& v) {
        v("radius", radius);
        v("opacity", opacity);
        v("floorHeight", floorHeight);
    }

private:
    friend class RenderList<BlobShadow>;
    int32_t renderSlot_ = -1;
};

}  // namespace bassline
