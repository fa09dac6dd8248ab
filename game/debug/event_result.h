#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/render/mesh_renderer.h"
#include "game/events/game_events_so.h"

namespace bassline {

// Listens to an event channel and steps its renderer through a palette on every raise.
class EventResult : public Behaviour {
public:
    Ref<GameEventsSO> OnZunnUp;
    Ref<MeshRenderer> mr;
    std::vector<Color> rnd;
    int32_t currentIndex = 0;

    void OnEnable() override;
    void OnDisable() override;
    void ChangeColor();

    template <class V>
    void Visit(V& v) {
        v("OnZunnUp", OnZunnUp);
        v("mr", mr);
        v("rnd", rnd);
        v("currentIndex", currentIndex);
    }
};

}  // namespace bassline
