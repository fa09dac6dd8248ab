#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace bassline {

class Scene;
class Behaviour;

// A named node of a scene: one transform, a list of components, an active flag.
// Game objects are owned by the tree of their scene; destroying one destroys its children.
class GameObject final : public Object {
public:
    // A new empty object at the root of the active scene, active, with a plain transform.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    ~GameObject() override;

    std::string name;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    bool isDestroying() const { return destroying_; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    template <class T>
    bool HasComponent() const {
        return GetComponent<T>() != nullptr;
    }

    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>();
        if constexpr (requires(T& b) { T::NoteOwnFrameCalls(b); }) T::NoteOwnFrameCalls(*component);  // a behaviour
        return static_cast<T*>(AddComponent(std::move(component)));
    }
    // Attaches a component; on an active object a behaviour is created and enabled at once.
    Component* AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // "Parent/Child/Grandchild" from the scene root.
    std::string Path() const;

private:
    friend class World;
    friend class Transform;
    friend class SceneManager;
    GameObject(std::string name, std::unique_ptr<Transform> transform);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : transform_->children())
            child->gameObject()->CollectInChildren<T>(out, includeInactive);
    }

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool constructing_ = false;  // built from content, life cycle not yet begun
    bool destroying_ = false;
};

}  // namespace bassline
