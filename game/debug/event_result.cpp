#include "game/debug/event_result.h"

#include "engine/core/game_object.h"

namespace bassline {

void EventResult::OnEnable() {
    if (OnZunnUp) OnZunnUp->GameEvent.Add(this, &EventResult::ChangeColor);
}

void EventResult::OnDisable() {
    if (OnZunnUp) OnZunnUp->GameEvent.Remove(this, &EventResult::ChangeColor);
}

void EventResult::ChangeColor() {
    mr = gameObject()->GetComponent<MeshRenderer>();
    if (!mr || rnd.empty()) return;  // nothing to colour, or nothing to colour it with
    const int32_t n = static_cast<int32_t>(rnd.size());
    const int32_t index = ((currentIndex % n) + n) % n;  // a negative designer value stays inside
    if (Material* material = mr->material()) material->color = rnd[static_cast<size_t>(index)];
    currentIndex = static_cast<int32_t>(static_cast<uint32_t>(currentIndex) + 1u);  // wraps, never overflows
}

}  // namespace bassline
