/*
 * Adds the render world to the engine and registers the four content types that rendering draws
 * from. The ComponentRegistry system has to be in the engine already, because it is used at once.
 */
#include "engine/render/render_data_module.h"

#include "engine/content/component_registry.h"
#include "engine/core/engine_core.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/point_light.h"
#include "engine/render/render_world.h"

namespace bassline {

void AddRenderData(EngineCore& engine) {
    ComponentRegistry& registry = *engine.GetSystem<ComponentRegistry>();
    engine.AddSystem<RenderWorld>();
    registry.Add<MeshRenderer>("MeshRenderer");
    registry.Add<Material>("Material");
    registry.Add<BlobShadow>("BlobShadow");
    registry.Add<PointLight>("PointLight");
}

}  // namespace bassline
