/*
 * Enters the shadow in the render world's list on enable and takes it out on disable and on
 * destruction, whenever a render world exists.
 */
#include "engine/render/blob_shadow.h"

#include "engine/render/render_world.h"

namespace bassline {

BlobShadow::~BlobShadow() {
    if (RenderWorld* world = RenderWorld::Get()) world->blobShadows.Remove(this);
}

void BlobShadow::OnEnable() {
    if (RenderWorld* world = RenderWorld::Get()) world->blobShadows.Add(this);
}

void BlobShadow::OnDisable() {
    if (RenderWorld* world = RenderWorld::Get()) world->blobShadows.Remove(this);
}

}  // namespace bassline
