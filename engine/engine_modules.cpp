#include "engine/engine_modules.h"

#include "engine/core/engine.h"
#include "engine/physics/physics_module.h"

namespace bassline {

void AddEngineModules(Engine& engine) {
    AddPhysics(engine);
}

}  // namespace bassline
