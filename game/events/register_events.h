/*
 * Declares the events registration; the registry is passed by reference, so a forward declaration
 * is enough.
 */
#pragma once

namespace bassline {

class ComponentRegistry;
void RegisterEvents(ComponentRegistry& registry);

}  // namespace bassline
