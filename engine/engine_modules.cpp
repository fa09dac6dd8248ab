#include "engine/engine_modules.h"

#include "engine/core/engine.h"
#include "engine/tween/tween_system.h"

namespace bassline {

void AddEngineModules(Engine& engine) {
    AddTweens(engine);
}

}  // namespace bassline
