#pragma once
// A coloured light that falls off with distance and reaches nothing beyond `range`. The renderer
// lights with the strongest few in view (see docs/rendering.md); `intensity` is a plain field the
// game may write every frame (a light pulsing with the music), and 0 puts the light out.
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"

namespace bassline {

template <class T>
class RenderList;

class PointLight : public Behaviour {
public:
    ~PointLight() override;

    Color color = Color::white();
    float intensity = 1;  // 1 lights a white surface fully at the light's own position
    float range = 5;      // world units; nothing further away is lit

    void OnEnable() override;
    void OnDisable() override;
    void Validate(const FieldReader& fields) const override;

    template <class V>
    void Visit(V& v) {
        v("color", color);
        v("intensity", intensity);
        v("range", range);
    }

private:
    friend class RenderList<PointLight>;
    int32_t renderSlot_ = -1;
};

}  // namespace bassline
