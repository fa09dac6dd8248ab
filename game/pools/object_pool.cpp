/*
 * Hands out scene objects by template name and reuses returned ones oldest first, making a new
 * copy when none is waiting. An object's name is the key to its queue, so one renamed while in use
 * would go back to a different queue.
 */
#include "game/pools/object_pool.h"

#include "engine/content/content.h"
#include "game/utility/manager_registration.h"

namespace bassline {

void ObjectPool::Awake() { RegisterKeepFirst(Instance, this); }

GameObject* ObjectPool::GetObject(const Template& t) {
    if (auto* queue = objectPool.Find(t.name())) {
        while (!queue->empty() && !queue->front()) queue->pop_front();
        if (!queue->empty()) {
            GameObject* object = queue->front().get();
            queue->pop_front();
            object->SetActive(true);
            return object;
        }
    }
    return CreateNewObject(t);
}

GameObject* ObjectPool::CreateNewObject(const Template& t) {
    GameObject* object = Instantiate(t);
    object->name = t.name();  // so that it returns to the same queue
    return object;
}

// The first return under a name creates its queue.
void ObjectPool::ReturnObject(GameObject* object) {
    objectPool[object->name].emplace_back(object);
    object->SetActive(false);
}

}  // namespace bassline
