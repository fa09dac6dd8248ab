/*
 * Declares the frame registration; the registry is only forward-declared, which a reference
 * parameter allows.
 */
#pragma once

namespace bassline {
class ComponentRegistry;
void RegisterFrame(ComponentRegistry& registry);
}  // namespace bassline
