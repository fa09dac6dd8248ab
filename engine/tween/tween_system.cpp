/*
 * Owns the tweens and steps them once a frame. Add gives each tween a slot and a serial, and Find
 * resolves a handle only when both match. Killing just sets a flag; the tween is freed and its
 * slot reused only after the pass, in RemoveKilled.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>


namespace bassline {
namespace {

// Serials never repeat in a process, so a handle kept from an earlier engine names nothing.
uint64_t nextSerial = 1;

}  // namespace

void TweenSystem::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Tweens) return;
    const TimeState& time = EngineCore::Get().time();
    Advance(time.deltaTime, time.frameCount);
}

void TweenSystem::Advance(double dt, int64_t frame) {
    // Tweens added by call-backs during this pass wait for the next frame.
    const size_t count = tweens_.size();
    // Goes by index because a call-back may add tweens and make the vector reallocate; the tweens
    // themselves stay put on the heap.
    for (size_t i = 0; i < count; ++i) {
        TweenCore* tween = tweens_[i].get();
        // A tween added in frame 10 takes its first step in frame 11.
        if (tween->killed || tween->createdFrame >= frame) continue;
        // Asked just before the step, since an earlier call-back in this pass may have destroyed
        // the target.
        if (!tween->Alive()) {
            tween->killed = true;
            continue;
        }
        if (tween->Advance(dt)) tween->RunOnComplete();
    }
    RemoveKilled();
}

void TweenSystem::RemoveKilled() {
    // Dead tweens are freed only here, outside any call-back, so no running call-back loses its tween.
    auto dead = [this](const std::unique_ptr<TweenCore>& tween) {
        if (!tween->killed && tween->Alive()) return false;
        // The slot is emptied before it is offered for reuse, so Find never meets a freed tween.
        slots_[tween->slot] = nullptr;
        freeSlots_.push_back(tween->slot);
        return true;
    };
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), dead), tweens_.end());
}

Tween TweenSystem::Add(std::unique_ptr<TweenCore> core) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back(nullptr);
    }
    core->slot = slot;
    // The fresh serial is what makes reusing slots possible: an old handle to the same slot
    // carries another serial and finds nothing.
    core->serial = nextSerial++;
    core->createdFrame = EngineCore::Get().time().frameCount;
    slots_[slot] = core.get();
    const Tween handle(slot, core->serial);
    tweens_.push_back(std::move(core));
    return handle;
}

TweenCore* TweenSystem::Find(uint32_t slot, uint64_t serial) const {
    if (slot >= slots_.size()) return nullptr;
    TweenCore* tween = slots_[slot];
    return tween && tween->serial == serial && !tween->killed ? tween : nullptr;
}

bool TweenSystem::IsTweening(const Object* target) const {
    if (!target) return false;
    for (const auto& tween : tweens_)
        if (tween->Playing() && tween->target.get() == target && tween->Alive()) return true;
    return false;
}

// Counts paused tweens and completed ones kept for Restart too, unlike IsTweening. Marking without
// erasing lets a call-back call this in the middle of a pass.
int TweenSystem::Kill(const Object* target) {
    if (!target) return 0;
    int killed = 0;
    for (const auto& tween : tweens_)
        if (!tween->killed && tween->target.get() == target) {
            tween->killed = true;
            ++killed;
        }
    return killed;
}

void TweenSystem::KillAll() {
    for (const auto& tween : tweens_) tween->killed = true;
}

int TweenSystem::activeCount() const {
    int n = 0;
    for (const auto& tween : tweens_) n += !tween->killed && tween->Alive();
    return n;
}

void AddTweens(EngineCore& engine) { engine.AddSystem<TweenSystem>(); }

}  // namespace bassline
