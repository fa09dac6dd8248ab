#pragma once
#include <functional>

#include "engine/core/behaviour.h"
#include "game/pools/pool_interfaces.h"

namespace bassline {

// A pooled item that goes back to its pool simply by being deactivated.
class PoolObject : public Behaviour, public IPoolable<PoolObject> {
public:
    std::function<void(PoolObject*)> returnToPool;

    void Initialize(std::function<void(PoolObject*)> returnAction) override { returnToPool = std::move(returnAction); }
    void ReturnToPool() override {
        if (returnToPool) returnToPool(this);
    }
    void OnDisable() override { ReturnToPool(); }
};

}  // namespace bassline
