/*
 * Declares the call that registers the pool components.
 */
#pragma once

namespace bassline {

class ComponentRegistry;
void RegisterPools(ComponentRegistry& registry);

}  // namespace bassline
