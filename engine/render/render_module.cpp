/*
 * Registers the camera as a content type; the engine must already hold a ComponentRegistry.
 */
#include "engine/render/render_module.h"

#include "engine/content/component_registry.h"
#include "engine/core/engine_core.h"
#include "engine/render/camera.h"

namespace bassline {

void AddRendering(EngineCore& engine) { engine.GetSystem<ComponentRegistry>()->Add<Camera>("Camera"); }

}  // namespace bassline
