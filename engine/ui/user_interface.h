#pragma once

namespace bassline {
class Engine;
// The user-interface layer: the UI system and the content types of canvases and elements.
void AddUserInterface(Engine& engine);
}  // namespace bassline
