#include "engine/tween/tweens.h"

#include "engine/tween/tween_system.h"

namespace bassline {

bool Tweens::IsTweening(const Object* target) {
    const TweenSystem* system = TweenSystem::current();
    return system && system->IsTweening(target);
}

int Tweens::Kill(const Object* target) {
    TweenSystem* system = TweenSystem::current();
    return system ? system->Kill(target) : 0;
}

void Tweens::KillAll() {
    if (TweenSystem* system = TweenSystem::current()) system->KillAll();
}

int Tweens::ActiveCount() {
    const TweenSystem* system = TweenSystem::current();
    return system ? system->activeCount() : 0;
}

}  // namespace bassline
