#pragma once
// A pool of scene objects keyed by template name.
#include <deque>
#include <string>

#include "engine/content/template.h"
#include "engine/core/behaviour.h"
#include "engine/core/ordered_map.h"

namespace bassline {

class ObjectPool : public Behaviour {
public:
    static inline Ref<ObjectPool> Instance;

    OrderedMap<std::string, std::deque<Ref<GameObject>>> objectPool;

    void Awake() override;
    GameObject* GetObject(const Template& t);
    GameObject* CreateNewObject(const Template& t);
    void ReturnObject(GameObject* object);
};

}  // namespace bassline
