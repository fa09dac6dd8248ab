/*
 * Declares the sound registration; a forward declaration of the registry suffices.
 */
#pragma once

namespace bassline {

class ComponentRegistry;
void RegisterSound(ComponentRegistry& registry);

}  // namespace bassline
