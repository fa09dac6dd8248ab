/*
 * Declares the flow registration; the reference parameter needs no more than the forward-declared
 * registry.
 */
#pragma once

namespace bassline {

class ComponentRegistry;
void RegisterFlow(ComponentRegistry& registry);

}  // namespace bassline
