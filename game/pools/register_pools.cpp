/*
 * Adds the pool behaviours to the registry, each under its class name; the ObjectPoolZunn template
 * is not among them.
 */
#include "game/pools/register_pools.h"

#include "engine/content/component_registry.h"
#include "game/pools/object_pool.h"
#include "game/pools/pool_manager.h"
#include "game/pools/pool_object.h"

namespace bassline {

void RegisterPools(ComponentRegistry& registry) {
    registry.Add<ObjectPool>("ObjectPool");
    registry.Add<PoolManager>("PoolManager");
    registry.Add<PoolObject>("PoolObject");
}

}  // namespace bassline
