/*
 * Ties the name "SDKManager" to its class in the component registry.
 */
#include "game/services/register_services.h"

#include "engine/content/component_registry.h"
#include "game/services/sdk_manager.h"

namespace bassline {

void RegisterServices(ComponentRegistry& registry) { registry.Add<SDKManager>("SDKManager"); }

}  // namespace bassline
