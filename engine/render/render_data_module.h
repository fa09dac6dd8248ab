#pragma once

namespace bassline {
class Engine;
// What the renderer draws, without the renderer: the content types MeshRenderer and Material.
void AddRenderData(Engine& engine);
}  // namespace bassline
