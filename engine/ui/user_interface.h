#pragma once

namespace bassline {
class EngineCore;
// The user-interface layer: the UI system and the content types of canvases and elements.
void AddUserInterface(EngineCore& engine);
}  // namespace bassline
