/*
 * Declares the single entry point that registers the station behaviours.
 */
#pragma once

namespace bassline {

class ComponentRegistry;
void RegisterStations(ComponentRegistry& registry);

}  // namespace bassline
