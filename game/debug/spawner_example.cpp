/*
 * Builds two pools when enabled and pulls from them on pointer presses. The pools are static, so
 * all spawners share one pair, built from the templates of the spawner enabled last.
 */
#include "game/debug/spawner_example.h"

#include "engine/content/field_reader.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"

namespace bassline {

void SpawnerExample::OnEnable() {
    // A copy added from code without its templates would otherwise throw on the first pull.
    if (!cubeTemplate || !sphereTemplate) {
        Debug::LogError("SpawnerExample on '" + name() + "' has no cube or sphere template; it spawns nothing");
        // Being static, the pools may remain from an earlier spawner; once cleared, Update finds
        // null and pulls nothing.
        cubePool.reset();
        spherePool.reset();
        return;
    }
    cubePool = std::make_unique<ObjectPoolZunn<PoolObject>>(
        cubeTemplate, [](PoolObject*) {}, [](PoolObject*) {}, 5);
    spherePool = std::make_unique<ObjectPoolZunn<PoolObject>>(sphereTemplate, 0);
}

void SpawnerExample::Update() {
    // The buttons are tested separately, so pressing both in one frame pulls one item from each
    // pool.
    if (Input::GetMouseButtonDown(0) && cubePool) PullAtRest(*cubePool);
    if (Input::GetMouseButtonDown(1) && spherePool) PullAtRest(*spherePool);
}

void SpawnerExample::PullAtRest(ObjectPoolZunn<PoolObject>& pool) {
    PoolObject* item = pool.Pull(transform()->position());
    // A reused item may still carry the speed from its last use; an item without a body needs no
    // stopping.
    if (auto* body = item->gameObject()->GetComponent<Rigidbody>()) body->velocity = Vector3(0, 0, 0);
}

void SpawnerExample::Validate(const FieldReader& reader) const {
    if (!cubeTemplate) reader.Fail("cubeTemplate", "a template is required");
    if (!sphereTemplate) reader.Fail("sphereTemplate", "a template is required");
}

}  // namespace bassline
