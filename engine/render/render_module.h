#pragma once

namespace bassline {
class EngineCore;
// The rendering layer's camera type. The renderer that draws whole frames sits above the layers
// (engine/render/frame/renderer.h) and is added by the program once a GL context exists.
void AddRendering(EngineCore& engine);
}  // namespace bassline
