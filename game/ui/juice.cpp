/*
 * Plays short visual effects for gameplay events: a squash of the tray and carried stack when an
 * item lands, a burst at a pad when it is unlocked or upgraded, and confetti on request. The event
 * handlers find the current instance and only start effects, recording each with its start time.
 * Update then drives every record from its age, writing scales and offsets to the
 * VisualTransforms, and drops a record once its time is up or its object is gone.
 */
#include "game/ui/juice.h"

#include <algorithm>
#include <cmath>

#include "engine/content/content.h"
#include "engine/core/engine_core.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/carry/beverage_item.h"
#include "game/events/gameplay_events.h"
#include "game/growth/unlockable.h"
#include "game/growth/upgradeable.h"

namespace bassline {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kBurstLife = 1.6f;  // seconds until the effect object goes: its sparks have died

Vector3 PadPosition(const Transform* payPoint, const Transform* own) {
    return (payPoint ? payPoint : own)->position();
}

}  // namespace

// The address of a static serves as the listener key, so a repeated call replaces the handlers
// instead of doubling them. Each handler looks up the instance when the event fires, so this may
// run before Awake.
void Juice::ListenToGameplay() {
    static const int owner = 0;
    GameplayEvents::OnItemLanded.RemoveAll(&owner);
    GameplayEvents::OnUnlocked.RemoveAll(&owner);
    GameplayEvents::OnUpgraded.RemoveAll(&owner);
    GameplayEvents::OnItemLanded.Add(&owner, [] {
        if (Juice* juice = instance.get()) juice->ItemLanded();
    });
    GameplayEvents::OnUnlocked.Add(&owner, [](const Unlockable& pad) {
        if (Juice* juice = instance.get()) juice->Burst(PadPosition(pad.unlockPosition.get(), pad.transform()));
    });
    GameplayEvents::OnUpgraded.Add(&owner, [](const Upgradeable& pad) {
        if (Juice* juice = instance.get()) juice->Burst(PadPosition(pad.upgradeTransform.get(), pad.transform()));
    });
}

void Juice::Awake() { instance = this; }

// Returns the height factor at t seconds. With depth 0.2 it starts at 0.8, peaks near 1.07 at 40%
// of the time, where the cosine is -1 and the damping 0.36, and ends at 1. The first check also
// keeps a zero duration out of the division.
float Juice::SquashAt(float t, float depth, float seconds) {
    if (t < 0 || t >= seconds || !(seconds > 0)) return 1;
    const float u = t / seconds;
    // A spring let go from flat: down at once, up past rest, and settled by the end.
    return 1 - depth * std::cos(u * 2.5f * kPi) * (1 - u) * (1 - u);
}

void Juice::ItemLanded() {
    const float now = Time::time();
    auto start = [&](VisualTransform* target, float depth) {
        if (!target) return;
        // A target already squashing is restarted, so two records never write the same scale.
        for (Squash& s : squashes_)
            if (s.target.get() == target) {
                s.started = now;
                s.depth = depth;
                return;
            }
        squashes_.push_back({Ref<VisualTransform>(target), now, depth});
    };
    start(tray.get(), squash * 0.4f);
    const Carrier* carrier = player.get();
    if (!carrier) return;
    // The whole stack gives, the top the most.
    const size_t count = carrier->stackedBeverages.size();
    for (size_t i = 0; i < count; ++i) {
        const BeverageItem* item = carrier->stackedBeverages[i].get();
        if (!item) continue;
        // With three items the shares are 1/3, 2/3 and 1, giving about 0.57, 0.78 and 1.0 of the
        // full squash from bottom to top.
        const float share = static_cast<float>(i + 1) / static_cast<float>(count);
        start(item->gameObject()->GetComponentInChildren<VisualTransform>(), squash * (0.35f + 0.65f * share));
    }
}

void Juice::Burst(const Vector3& at) {
    if (!burstTemplate) return;
    // Only x and z come from the caller; the height is fixed just above zero.
    GameObject* effect = Instantiate(burstTemplate, Vector3(at.x, 0.05f, at.z), Quaternion(1, 0, 0, 0));
    if (!effect) return;
    rings_.push_back({Ref<GameObject>(effect), Ref<VisualTransform>(effect->GetComponentInChildren<VisualTransform>()), Time::time()});
}

void Juice::Confetti(const Vector3& at) {
    if (!confettiTemplate) return;
    GameObject* effect = Instantiate(confettiTemplate, Vector3(at.x, 0.5f, at.z), Quaternion(1, 0, 0, 0));
    if (effect) confetti_.push_back({Ref<GameObject>(effect), Ref<VisualTransform>(), Time::time()});
}

void Juice::Update() {
    const float now = Time::time();
    std::erase_if(squashes_, [&](Squash& s) {
        VisualTransform* target = s.target.get();
        if (!target) return true;
        const float height = SquashAt(now - s.started, s.depth, squashSeconds);
        // A height of 0.64 gives a width of 1.25, and 1.25 * 1.25 * 0.64 is 1. The floor of 0.2
        // keeps the root and the division valid.
        const float width = 1 / std::sqrt(std::max(height, 0.2f));  // it keeps its volume
        target->scale = Vector3(width, height, width);
        // Tested after the write, so the last pass leaves the scale at exactly 1.
        return now - s.started >= squashSeconds;
    });
    std::erase_if(rings_, [&](Ring& r) {
        GameObject* effect = r.effect.get();
        if (!effect) return true;
        const float age = now - r.started;
        if (VisualTransform* ring = r.ring.get()) {
            // Out fast, slowing, and gone into the floor at the end.
            const float u = std::clamp(age / std::max(ringSeconds, 0.01f), 0.0f, 1.0f);
            // Halfway through, the ring has covered three quarters of its spread and keeps 0.75 of
            // its height.
            const float spread = 0.3f + (ringReach - 0.3f) * (1 - (1 - u) * (1 - u));
            const float fade = u < 1 ? 1 - u * u : 0;
            ring->scale = Vector3(spread, fade, spread);
            ring->offset = Vector3(0, fade > 0 ? 0 : -1, 0);
        }
        if (age < kBurstLife) return false;
        Destroy(effect);
        return true;
    });
    // These records have no ring to animate, so they only wait to be destroyed.
    std::erase_if(confetti_, [&](Ring& c) {
        GameObject* effect = c.effect.get();
        if (!effect) return true;
        if (now - c.started < confettiSeconds) return false;
        Destroy(effect);
        return true;
    });
}

}  // namespace bassline
