#pragma once

namespace bassline {
class Engine;
// The rendering layer's content types (cameras); the renderer itself joins here later.
void AddRendering(Engine& engine);
}  // namespace bassline
