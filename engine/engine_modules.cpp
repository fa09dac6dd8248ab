#include "engine/engine_modules.h"

#include "engine/anim/animation_system.h"
#include "engine/core/engine.h"
#include "engine/fx/particle_simulation.h"
#include "engine/tween/tween_system.h"

namespace bassline {

void AddEngineModules(Engine& engine) {
    AddTweens(engine);
    AddAnimation(engine);
    AddParticles(engine);
}

}  // namespace bassline
