/*
 * Keeps a renderer in the render world's list while it is enabled, and makes its private material
 * on first request.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/render_world.h"

namespace bassline {

MeshRenderer::~MeshRenderer() {
    // Covers a renderer destroyed while still listed.
    if (RenderWorld* world = RenderWorld::Get()) world->meshRenderers.Remove(this);
}

void MeshRenderer::OnEnable() {
    if (RenderWorld* world = RenderWorld::Get()) world->meshRenderers.Add(this);
}

void MeshRenderer::OnDisable() {
    if (RenderWorld* world = RenderWorld::Get()) world->meshRenderers.Remove(this);
}

void MeshRenderer::SetSharedMaterial(Material* material) {
    shared_ = material;
    // Frees the private copy, so pointers material() returned earlier become invalid.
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
