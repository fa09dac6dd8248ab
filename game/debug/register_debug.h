/*
 * Declares the one call that registers the debug components.
 */
#pragma once

namespace bassline {

class ComponentRegistry;

void RegisterDebug(ComponentRegistry& registry);

}  // namespace bassline
