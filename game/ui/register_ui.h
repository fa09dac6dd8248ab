/*
 * Declares the call that registers the UI's behaviours and listeners.
 */
#pragma once

namespace bassline {

class ComponentRegistry;
void RegisterUi(ComponentRegistry& registry);

}  // namespace bassline
