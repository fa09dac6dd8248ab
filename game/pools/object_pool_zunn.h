#pragma once
// A typed pool with pull and push callbacks. Its items (`T`, a behaviour implementing
// IPoolable<T>) return themselves when they are deactivated; return items that way, not by
// calling Push as well.
#include <functional>
#include <memory>
#include <vector>

#include "engine/content/content.h"
#include "engine/content/template.h"
#include "engine/core/game_object.h"
#include "game/pools/pool_interfaces.h"

namespace bassline {

template <class T>
class ObjectPoolZunn : public IPool<T> {
public:
    std::function<void(T*)> pullObject;
    std::function<void(T*)> pushObject;
    std::vector<Ref<T>> pooledObjects;  // last in, first out
    Template templateObject;

    ObjectPoolZunn(Template pooledObject, int numToSpawn) : templateObject(pooledObject) { Spawn(numToSpawn); }
    // Items hold a return call into the pool, so the pool stays where it was built.
    ObjectPoolZunn(const ObjectPoolZunn&) = delete;
    ObjectPoolZunn& operator=(const ObjectPoolZunn&) = delete;
    ObjectPoolZunn(Template pooledObject, std::function<void(T*)> pull, std::function<void(T*)> push, int numToSpawn)
        : pullObject(std::move(pull)), pushObject(std::move(push)), templateObject(pooledObject) {
        Spawn(numToSpawn);
    }

    int PooledCount() const { return static_cast<int>(pooledObjects.size()); }

    void Spawn(int numToSpawn) {
        for (int i = 0; i < numToSpawn; ++i) {
            T* item = Create();
            pooledObjects.emplace_back(item);
            item->gameObject()->SetActive(false);
        }
    }

    T* Pull() override {
        T* item = nullptr;
        while (!item && !pooledObjects.empty()) {
            item = pooledObjects.back().get();
            pooledObjects.pop_back();
        }
        if (!item) item = Create();
        item->gameObject()->SetActive(true);
        // An item may outlive its pool (a replaced pool); returning it then does nothing.
        item->Initialize([pool = std::weak_ptr<ObjectPoolZunn*>(self_)](T* t) {
            if (auto live = pool.lock()) (*live)->Push(t);
        });
        if (pullObject) pullObject(item);
        return item;
    }
    T* Pull(const Vector3& position) {
        T* item = Pull();
        item->transform()->SetPosition(position);
        return item;
    }
    T* Pull(const Vector3& position, const Quaternion& rotation) {
        T* item = Pull(position);
        item->transform()->SetRotation(rotation);
        return item;
    }
    GameObject* PullSceneObject() { return Pull()->gameObject(); }
    GameObject* PullSceneObject(const Vector3& position) { return Pull(position)->gameObject(); }
    GameObject* PullSceneObject(const Vector3& position, const Quaternion& rotation) {
        return Pull(position, rotation)->gameObject();
    }

    void Push(T* t) override {
        pooledObjects.emplace_back(t);
        if (pushObject) pushObject(t);
        t->gameObject()->SetActive(false);
    }

private:
    std::shared_ptr<ObjectPoolZunn*> self_ = std::make_shared<ObjectPoolZunn*>(this);

    T* Create() {
        GameObject* copy = Instantiate(templateObject);
        T* item = copy->GetComponent<T>();
        if (!item) throw std::logic_error("template \"" + templateObject.name() + "\" has no pooled behaviour");
        return item;
    }
};

}  // namespace bassline
