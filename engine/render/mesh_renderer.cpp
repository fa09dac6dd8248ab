#include "engine/render/mesh_renderer.h"

namespace bassline {

MeshRenderer::~MeshRenderer() = default;

void MeshRenderer::SetSharedMaterial(Material* material) {
    shared_ = material;
    instance_.reset();
}

Material* MeshRenderer::material() {
    if (!instance_) {
        const Material* source = shared_.get();
        if (!source) return nullptr;
        instance_ = source->Clone();
    }
    return instance_.get();
}

}  // namespace bassline
