#include "engine/render/render_module.h"

#include "engine/content/component_registry.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"

namespace bassline {

void AddRendering(Engine& engine) { engine.registry().Add<Camera>("Camera"); }

}  // namespace bassline
