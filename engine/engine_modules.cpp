#include "engine/engine_modules.h"

#include "engine/anim/animation_system.h"
#include "engine/core/engine.h"
#include "engine/fx/particle_system.h"
#include "engine/nav/nav_system.h"
#include "engine/render/render_module.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/user_interface.h"

namespace bassline {

void AddEngineModules(Engine& engine) {
    AddNavigation(engine);
    AddRendering(engine);
    AddUserInterface(engine);
    AddTweens(engine);
    AddAnimation(engine);
    AddParticles(engine);
}

}  // namespace bassline
