/*
 * Declares the function that adds the staff component to a registry.
 */
#pragma once

namespace bassline {

class ComponentRegistry;
void RegisterStaff(ComponentRegistry& registry);

}  // namespace bassline
