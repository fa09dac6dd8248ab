/*
 * Fits an engine with its modules, here the kept fields alone.
 */
#include "engine/engine_modules.h"

#include "engine/core/engine.h"
#include "engine/platform/kept_fields_store.h"

namespace bassline {

void AddEngineModules(Engine& engine) {
    AddKeptFields(engine);
}

}  // namespace bassline
