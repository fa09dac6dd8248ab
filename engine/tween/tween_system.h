#pragma once
// Runs every tween once a frame, in the tween phase, on scaled time. A tween whose target (or
// link) has been destroyed is dropped without a call-back. Tweens started during a frame begin
// to move in the next one, as a routine's wait does.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/engine_core.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_core.h"

namespace bassline {

class TweenSystem final : public EngineSystem {
public:
    void OnPhase(FramePhase phase) override;
    // One tween step of dt seconds (the tween phase calls it with the frame's scaled time).
    void Advance(double dt, int64_t frame);

    Tween Add(std::unique_ptr<TweenCore> core);
    TweenCore* Find(uint32_t slot, uint64_t serial) const;

    bool IsTweening(const Object* target) const;
    int Kill(const Object* target);
    void KillAll();
    int activeCount() const;

private:
    void RemoveKilled();

    std::vector<std::unique_ptr<TweenCore>> tweens_;  // in creation order
    std::vector<TweenCore*> slots_;                   // handle slot -> tween
    std::vector<uint32_t> freeSlots_;
};

// Adds the tween layer to an engine.
void AddTweens(EngineCore& engine);

}  // namespace bassline
