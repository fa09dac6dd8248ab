#pragma once
#include <memory>

#include "engine/content/template.h"
#include "engine/core/behaviour.h"
#include "game/pools/object_pool_zunn.h"
#include "game/pools/pool_object.h"

namespace bassline {

class FieldReader;

// Shows the typed pool: the primary pointer button pulls a cube, the secondary a sphere,
// each at the spawner's position and at rest.
class SpawnerExample : public Behaviour {
public:
    Template cubeTemplate;
    Template sphereTemplate;

    static inline std::unique_ptr<ObjectPoolZunn<PoolObject>> cubePool;
    static inline std::unique_ptr<ObjectPoolZunn<PoolObject>> spherePool;

    void OnEnable() override;
    void Update() override;

    template <class V>
    void Visit(V& v) {
        v("cubeTemplate", cubeTemplate);
        v("sphereTemplate", sphereTemplate);
    }
    void Validate(const FieldReader& reader) const override;

private:
    void PullAtRest(ObjectPoolZunn<PoolObject>& pool);
};

}  // namespace bassline
