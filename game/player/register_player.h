/*
 * Declares the call that registers the player's components, with ComponentRegistry only
 * forward-declared.
 */
#pragma once

namespace bassline {
class ComponentRegistry;
void RegisterPlayer(ComponentRegistry& registry);
}  // namespace bassline
