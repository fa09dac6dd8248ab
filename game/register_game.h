#pragma once

namespace bassline {
class Engine;
// Registers every game subsystem's content types and systems on a new engine.
void RegisterGame(Engine& engine);
}  // namespace bassline
