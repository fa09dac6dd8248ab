#pragma once

namespace bassline {
class ComponentRegistry;
// The persistence subsystem's content types: Resource, LevelProgression, LevelIncreaser.
void RegisterPersistence(ComponentRegistry& registry);
}  // namespace bassline
