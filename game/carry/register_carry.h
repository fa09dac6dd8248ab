/*
 * Declares the call that adds the carry components to a registry.
 */
#pragma once

namespace bassline {

class ComponentRegistry;
void RegisterCarry(ComponentRegistry& registry);

}  // namespace bassline
