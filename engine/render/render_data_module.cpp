#include "engine/render/render_data_module.h"

#include "engine/content/component_registry.h"
#include "engine/core/engine_core.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace bassline {

void AddRenderData(EngineCore& engine) {
    ComponentRegistry& registry = *engine.GetSystem<ComponentRegistry>();
    registry.Add<MeshRenderer>("MeshRenderer");
    registry.Add<Material>("Material");
    registry.Add<BlobShadow>("BlobShadow");
}

}  // namespace bassline
