/*
 * Declares the single call that registers the growth behaviours.
 */
#pragma once

namespace bassline {

class ComponentRegistry;
void RegisterGrowth(ComponentRegistry& registry);

}  // namespace bassline
