#include "engine/engine_modules.h"

#include "engine/core/engine.h"
#include "engine/nav/nav_system.h"

namespace bassline {

void AddEngineModules(Engine& engine) {
    AddNavigation(engine);
}

}  // namespace bassline
