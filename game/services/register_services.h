/*
 * Declares the function that adds the services' components to a registry.
 */
#pragma once

namespace bassline {

class ComponentRegistry;

void RegisterServices(ComponentRegistry& registry);

}  // namespace bassline
