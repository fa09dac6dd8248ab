#pragma once

namespace bassline {

class ComponentRegistry;

// The customers' behaviours, by the names content files use.
void RegisterCustomers(ComponentRegistry& registry);

}  // namespace bassline
