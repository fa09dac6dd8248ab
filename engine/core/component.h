#pragma once
#include <string>

#include "engine/core/object.h"

namespace bassline {

class GameObject;
class Transform;

// Something attached to a game object. Plain components carry data; behaviours also get
// life-cycle calls (see behaviour.h).
class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;

    // Fields visited for loading, keeping and dumping; a derived type hides this.
    template <class V>
    void Visit(V&) {}

private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
};

}  // namespace bassline
