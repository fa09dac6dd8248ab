#pragma once

namespace bassline {
class Engine;
// Adds the engine's service layers (navigation, tweens, animation, physics, UI, audio, ...) to
// a new engine: their systems and their content types. Each layer has one line here.
void AddEngineModules(Engine& engine);
}  // namespace bassline
