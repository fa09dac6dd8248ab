#pragma once

namespace bassline {
class EngineCore;
// What the renderer draws, without the renderer: the render world's lists and the content types
// MeshRenderer, Material, BlobShadow and PointLight.
void AddRenderData(EngineCore& engine);
}  // namespace bassline
