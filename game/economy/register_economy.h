/*
 * Declares the one call that registers the economy components.
 */
#pragma once

namespace bassline {

class ComponentRegistry;
void RegisterEconomy(ComponentRegistry& registry);

}  // namespace bassline
