#include "engine/render/render_data_module.h"

#include "engine/content/component_registry.h"
#include "engine/core/engine.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace bassline {

void AddRenderData(Engine& engine) {
    engine.registry().Add<MeshRenderer>("MeshRenderer");
    engine.registry().Add<Material>("Material");
    engine.registry().Add<BlobShadow>("BlobShadow");
}

}  // namespace bassline
