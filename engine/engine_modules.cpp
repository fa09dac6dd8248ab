#include "engine/engine_modules.h"

#include "engine/core/engine.h"
#include "engine/nav/nav_system.h"
#include "engine/render/render_module.h"
#include "engine/ui/user_interface.h"

namespace bassline {

void AddEngineModules(Engine& engine) {
    AddNavigation(engine);
    AddRendering(engine);
    AddUserInterface(engine);
}

}  // namespace bassline
