/*
 * Builds and tears down one node of the scene tree with its components. Creation, activation and
 * the notice of new components go through the running engine's world, while the destructor unlinks
 * the node itself after freeing its children recursively.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/engine_core.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace bassline {

GameObject::GameObject(std::string objectName, std::unique_ptr<Transform> transform) : name(std::move(objectName)) {
    if (!transform) transform = std::make_unique<Transform>();
    transform_ = transform.get();
    transform_->gameObject_ = this;
    // The transform is always the first component; transform_ is a plain pointer to it, owned by
    // this list.
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Children go first; they are already detached from the scene, so they only free themselves.
    std::vector<Transform*> kids;
    // Taking the list away, then clearing each child's parent_ and scene_, makes the children skip
    // their own unlinking, so nothing changes the list during the loop.
    kids.swap(transform_->children_);
    for (Transform* kid : kids) {
        kid->parent_ = nullptr;
        kid->gameObject()->scene_ = nullptr;
        delete kid->gameObject();
    }
    if (transform_->parent_) {
        auto& siblings = transform_->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), transform_), siblings.end());
    } else if (scene_) {
        scene_->RemoveRoot(this);
    }
    // Components in reverse order of attachment; the transform (first) last.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    EngineCore& engine = EngineCore::Get();
    // A parent's scene wins over the active one.
    Scene* scene = parent ? parent->gameObject()->scene() : &engine.world().activeScene();
    return engine.world().CreateObject(std::move(name), scene, parent, nullptr, false);
}

void GameObject::SetActive(bool active) { EngineCore::Get().world().SetActive(this, active); }

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    if (EngineCore::Exists()) EngineCore::Get().world().OnComponentAdded(this, raw);
    return raw;
}

std::string GameObject::Path() const {
    std::string path = name;
    // Prepends while climbing: C, then B/C, then A/B/C.
    for (const Transform* t = transform_->parent(); t; t = t->parent()) path = t->gameObject()->name + "/" + path;
    return path;
}

}  // namespace bassline
