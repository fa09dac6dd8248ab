#pragma once
#include <string>

#include "engine/core/object.h"

namespace bassline {

class FieldReader;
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

    // The one content check, after the fields are read (from a file or the kept-fields store):
    // what single fields cannot say (ranges, names that must match). Report a fault with
    // fields.Fail(field, problem), which names the file, the object and the field. Overrides
    // are marked `override`, so a misspelt one does not build.
    virtual void Validate(const FieldReader& fields) const { (void)fields; }

private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
};

}  // namespace bassline
