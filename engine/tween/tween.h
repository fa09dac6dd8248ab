#pragma once
// A weak handle to a tween, and the calls that start tweens:
//   Tween::Move(transform, target, 0.5f).SetEase(Ease::OutQuad).OnComplete([this] { ... });
// A tween belongs to its target object and dies with it. Once the tween is gone (completed with
// auto-kill, killed, or its target destroyed) every call on the handle does nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/math.h"
#include "engine/tween/ease.h"
#include "engine/tween/rotate_mode.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/value_tween.h"

namespace bassline {

class Object;
class Transform;
class TweenSystem;

class Tween {
public:
    Tween() = default;  // names no tween

    static Tween Move(Transform* target, const Vector3& end, float duration);
    static Tween LocalMove(Transform* target, const Vector3& end, float duration);
    // `jumps` hops of `height` on the way to `end`, landing exactly on it.
    static Tween Jump(Transform* target, const Vector3& end, float height, int jumps, float duration);
    static Tween LocalJump(Transform* target, const Vector3& end, float height, int jumps, float duration);
    static Tween Rotate(Transform* target, const Vector3& eulerDegrees, float duration,
                        RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform* target, const Vector3& eulerDegrees, float duration,
                             RotateMode mode = RotateMode::Fast);
    static Tween Scale(Transform* target, const Vector3& end, float duration);
    static Tween Scale(Transform* target, float end, float duration);
    static Tween PunchScale(Transform* target, const Vector3& punch, float duration, int vibrato = 10,
                            float elasticity = 1);
    // Tweens the value that `getter` reads and `setter` writes; `target` is the object it
    // belongs to (the tween dies with it). T: float, int32_t, Vector2/3/4, Color, Quaternion.
    template <class G, class S, class T = std::decay_t<std::invoke_result_t<G&>>>
    static Tween To(Object* target, G getter, S setter, std::type_identity_t<T> end, float duration) {
        if (!CheckTarget(target, "To")) return {};
        return Start(std::make_unique<ValueTween<T>>(target, std::function<T()>(std::move(getter)),
                                                     std::function<void(T)>(std::move(setter)), end, duration));
    }

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // Plays `loops` times in all (negative: without end); each loop restarts or runs back.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // On by default: a completed tween is removed. Off, it stays for Restart.
    Tween& SetAutoKill(bool autoKill);
    // The tween dies with `owner` as well as with its target (for call-backs that use it).
    Tween& SetLink(Object* owner);
    // Runs from the end value to the target's present value; the target jumps there at once.
    Tween& From();
    Tween& OnComplete(std::function<void()> callback);

    Tween& Pause();
    Tween& Play();
    // From the start again, delay included; the target goes back to the start value at once.
    Tween& Restart();
    // Jumps to the end and runs the completion call-back.
    void Complete();
    void Kill();

    bool IsActive() const;  // the tween still exists
    bool IsPlaying() const;  // exists, not paused, not complete (its delay counts as playing)
    bool IsComplete() const;

    bool operator==(const Tween&) const = default;

private:
    friend class TweenSystem;
    Tween(uint32_t slot, uint64_t serial) : slot_(slot), serial_(serial) {}
    static Tween Start(std::unique_ptr<TweenCore> core);
    static bool CheckTarget(const Object* target, const char* call);
    TweenCore* core() const;

    uint32_t slot_ = 0;
    uint64_t serial_ = 0;
};

}  // namespace bassline
