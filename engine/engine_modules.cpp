#include "engine/engine_modules.h"

#include "engine/core/engine.h"

namespace bassline {

void AddEngineModules(Engine& engine) {
    (void)engine;
}

}  // namespace bassline
