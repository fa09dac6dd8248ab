/*
 * Passes questions and orders about tweens on to the running TweenSystem. When there is none, the
 * questions answer false or 0 and the orders do nothing, so callers need not check first.
 */
#include "engine/tween/tweens.h"

#include "engine/tween/tween_system.h"

namespace bassline {

bool Tweens::IsTweening(const Object* target) {
    const TweenSystem* system = EngineCore::GetSystem<TweenSystem>();
    return system && system->IsTweening(target);
}

int Tweens::Kill(const Object* target) {
    TweenSystem* system = EngineCore::GetSystem<TweenSystem>();
    return system ? system->Kill(target) : 0;
}

void Tweens::KillAll() {
    if (TweenSystem* system = EngineCore::GetSystem<TweenSystem>()) system->KillAll();
}

int Tweens::ActiveCount() {
    const TweenSystem* system = EngineCore::GetSystem<TweenSystem>();
    return system ? system->activeCount() : 0;
}

}  // namespace bassline
