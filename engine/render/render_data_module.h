#pragma once

namespace bassline {
class EngineCore;
// What the renderer draws, without the renderer: the content types MeshRenderer and Material.
void AddRenderData(EngineCore& engine);
}  // namespace bassline
