/*
 * Runs the life cycle of objects and their behaviours. Changes of activity meet in Propagate,
 * which compares the wanted state with the stored one and makes the Awake, OnEnable and OnDisable
 * calls that follow from a difference. Register puts woken behaviours in the lists the frame
 * passes walk, and Enable queues the first Start for RunStarts. Destroy only queues;
 * ProcessDestroys later makes the final calls and frees. Callbacks can re-enter this class, so
 * state flags are set before a callback runs and queues hold Refs that are tested before use.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace bassline {

World::World()
    : activeScene_(std::make_unique<Scene>(-1, "Untitled")),
      persistentScene_(std::make_unique<Scene>(-1, "DontDestroyOnLoad", "", Scene::Kind::Persistent)) {}

World::~World() = default;

// The new scene must not be null, since it is dereferenced at once. The former Scene is destroyed
// by the assignment, so references taken earlier from activeScene() no longer hold.
Scene& World::ReplaceActiveScene(std::unique_ptr<Scene> scene) {
    activeScene_ = std::move(scene);
    return *activeScene_;
}

GameObject* World::CreateObject(std::string name, Scene* scene, Transform* parent, std::unique_ptr<Transform> transform,
                                bool constructing) {
    auto* object = new GameObject(std::move(name), std::move(transform));
    object->constructing_ = constructing;
    // A child always joins its parent's scene; the `scene` argument counts only for a root.
    object->scene_ = parent ? parent->gameObject()->scene_ : scene;
    if (parent) {
        object->transform_->parent_ = parent;
        parent->children_.push_back(object->transform_);
    } else if (object->scene_) {
        object->scene_->AddRoot(object);
    }
    // Activation comes last, so that an Awake already finds the object linked to its parent or
    // scene.
    if (!constructing) RefreshActivation(object);
    return object;
}

// Clears the flag throughout the tree before activating once from the root, because MarkActive
// skips any object that is still constructing, along with all below it.
void World::FinishConstruction(GameObject* root) {
    std::vector<Transform*> stack{root->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject()->constructing_ = false;
        stack.insert(stack.end(), t->children().begin(), t->children().end());
    }
    RefreshActivation(root);
}

void World::DiscardConstruction(GameObject* root) {
    if (Transform* parent = root->transform()->parent()) {
        auto& siblings = parent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), root->transform()), siblings.end());
        root->transform_->parent_ = nullptr;
    } else if (root->scene_) {
        root->scene_->RemoveRoot(root);
    }
    root->scene_ = nullptr;
    delete root;
}

// A root is treated as if it had an active parent, so its own flags alone decide.
void World::RefreshActivation(GameObject* object) {
    const Transform* parent = object->transform()->parent();
    Propagate(object, parent ? parent->gameObject()->activeInHierarchy() : true);
}

// Under an inactive parent only the flag changes: Propagate finds the object inactive before and
// after, and returns. The flag counts once the parent becomes active and MarkActive reaches this
// object.
void World::SetActive(GameObject* object, bool active) {
    if (object->activeSelf_ == active) return;
    object->activeSelf_ = active;
    RefreshActivation(object);
}

// Brings an object and its subtree to the state that its flags and its parent call for. Going
// active, it marks the subtree first and then runs the steps; going inactive, it handles this
// object and then recurses into its children.
void World::Propagate(GameObject* object, bool parentActive) {
    const bool now = parentActive && object->activeSelf_ && !object->constructing_ && !object->destroying_;
    if (now == object->activeInHierarchy_) return;
    if (now) {
        // The whole subtree answers as active before the first step runs, so a parent's Awake
        // and OnEnable find the components of its active children. The steps then run top-down.
        std::vector<Ref<GameObject>> order;
        MarkActive(object, order);
        for (const Ref<GameObject>& ref : order) {
            GameObject* o = ref.get();
            // Index loop: a step may add components. A step may also deactivate what follows.
            for (size_t i = 0; o && i < o->components_.size() && o->activeInHierarchy_; ++i) {
                auto* b = dynamic_cast<Behaviour*>(o->components_[i].get());
                if (!b) continue;
                if (!b->awoken_) {
                    // Set before the call, so that an Awake which toggles activity cannot cause a
                    // second Awake.
                    b->awoken_ = true;
                    Register(b);
                    b->Awake();
                    // Awake may have destroyed or deactivated the object, so this is checked
                    // before `b` is touched again.
                    if (!ref || !o->activeInHierarchy_) break;
                }
                // enableCalled_ may already be set if Awake switched the behaviour off and on
                // through SetEnabled; the test prevents a second OnEnable.
                if (b->enabled_ && !b->enableCalled_) Enable(b);
            }
        }
        return;
    }
    // Cleared before the callbacks, so OnDisable sees the object as inactive and a nested
    // deactivation returns early.
    object->activeInHierarchy_ = false;
    const Ref<GameObject> alive(object);
    for (size_t i = 0; i < object->components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(object->components_[i].get());
        if (!b) continue;
        if (b->enableCalled_) Disable(b);
        b->StopAllCoroutines();
    }
    // A copy, because OnDisable may change the child list while it is being walked. Children that
    // have moved to another parent by then are left alone.
    const std::vector<Transform*> kids = object->transform_->children();
    for (Transform* kid : kids) {
        if (!alive) return;
        if (kid->parent() == object->transform_) Propagate(kid->gameObject(), false);
    }
}

// Collects parents before children and siblings in list order: a root with children x and y, where
// x has a child z, gives root, x, z, y. A child with activeSelf_ off hides everything below it.
void World::MarkActive(GameObject* object, std::vector<Ref<GameObject>>& order) {
    object->activeInHierarchy_ = true;
    order.emplace_back(object);
    for (Transform* kid : object->transform_->children()) {
        GameObject* k = kid->gameObject();
        if (k->activeSelf_ && !k->constructing_ && !k->destroying_ && !k->activeInHierarchy_) MarkActive(k, order);
    }
}

void World::Enable(Behaviour* b) {
    b->enableCalled_ = true;
    b->OnEnable();
    // OnEnable may have disabled the behaviour again; then enableCalled_ is false and no Start is
    // queued until the next Enable.
    if (!b->started_ && !b->startQueued_ && b->enableCalled_) {
        b->startQueued_ = true;
        startQueue_.emplace_back(b);
    }
}

void World::Disable(Behaviour* b) {
    b->enableCalled_ = false;
    b->OnDisable();
}

// On an inactive object only the flag is recorded, and Propagate reads it when the object is next
// activated.
void World::SetEnabled(Behaviour* b, bool enabled) {
    if (b->enabled_ == enabled) return;
    b->enabled_ = enabled;
    GameObject* object = b->gameObject();
    if (!object || !object->activeInHierarchy_) return;
    // One not yet awake is enabled by its own activation step, after its Awake.
    if (enabled && !b->enableCalled_ && b->awoken_) Enable(b);
    if (!enabled && b->enableCalled_) Disable(b);
}

// Does nothing on an inactive object; Propagate wakes the component later. If a component is added
// during Propagate's loop, it is woken here, and the loop then finds both flags set and does not
// repeat the calls.
void World::OnComponentAdded(GameObject* object, Component* component) {
    auto* b = dynamic_cast<Behaviour*>(component);
    if (!b || !object->activeInHierarchy_) return;
    b->awoken_ = true;
    Register(b);
    b->Awake();
    if (object->activeInHierarchy_ && b->enabled_ && !b->enableCalled_) Enable(b);
}

// Appends, so the passes run in the order behaviours were woken. Each behaviour remembers its slot
// in every list it joins, which lets Unregister find it without a search.
void World::Register(Behaviour* b) {
    b->updateIndex_ = behaviours_.size();
    behaviours_.push_back(b);
    ++liveBehaviours_;
    if (b->ownUpdate_) {
        b->updaterIndex_ = updaters_.size();
        updaters_.push_back(b);
        ++liveUpdaters_;
    }
    if (b->ownLateUpdate_) {
        b->lateUpdaterIndex_ = lateUpdaters_.size();
        lateUpdaters_.push_back(b);
        ++liveLateUpdaters_;
    }
}

void World::Unregister(Behaviour* b) {
    if (!b->awoken_ || b->updateIndex_ >= behaviours_.size() || behaviours_[b->updateIndex_] != b) return;
    // The slot is emptied rather than erased, so the stored indices of other behaviours and any
    // running pass stay valid. A repeated call finds null here and returns early.
    behaviours_[b->updateIndex_] = nullptr;
    --liveBehaviours_;
    // By the slots, not the flags: they say where it went, whatever the flags say now.
    if (b->updaterIndex_ < updaters_.size() && updaters_[b->updaterIndex_] == b) {
        updaters_[b->updaterIndex_] = nullptr;
        --liveUpdaters_;
    }
    if (b->lateUpdaterIndex_ < lateUpdaters_.size() && lateUpdaters_[b->lateUpdaterIndex_] == b) {
        lateUpdaters_[b->lateUpdaterIndex_] = nullptr;
        --liveLateUpdaters_;
    }
}

void World::RunStarts() {
    if (startQueue_.empty()) return;
    std::vector<Ref<Behaviour>> due;
    // Swapping leaves the member queue empty, so a Start queued during this pass waits for the
    // next RunStarts.
    due.swap(startQueue_);
    for (const Ref<Behaviour>& ref : due) {
        Behaviour* b = ref.get();
        if (!b) continue;
        b->startQueued_ = false;
        if (b->started_ || !b->enableCalled_) continue;  // queued again when it is next enabled
        b->started_ = true;
        b->Start();
    }
}

void World::RunUpdates() {
    // A count above zero keeps ProcessDestroys from compacting the lists, which would shift slots
    // under this index loop.
    ++updating_;
    const size_t count = updaters_.size();  // objects created during the pass wait a frame
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = updaters_[i];
        // A behaviour whose Start has not run yet gets no Update, even when it is enabled.
        if (b && b->started_ && b->enableCalled_) b->Update();
    }
    --updating_;
}

void World::RunLateUpdates() {
    ++updating_;
    const size_t count = lateUpdaters_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = lateUpdaters_[i];
        if (b && b->started_ && b->enableCalled_) b->LateUpdate();
    }
    --updating_;
}

// Reaches every registered behaviour present at the start, including those now disabled.
void World::RunQuit() {
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i)
        if (Behaviour* b = behaviours_[i]) b->OnApplicationQuit();
}

void World::Destroy(GameObject* object) {
    if (!object || object->destroying_) return;
    // The same object may be queued twice before it is freed; the second Ref is then null and
    // ProcessDestroys passes over it.
    destroyQueue_.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component) return;
    // An object cannot lose its transform alone, so destroying the transform destroys the object.
    if (component == component->gameObject()->transform()) {
        Destroy(component->gameObject());
        return;
    }
    componentDestroyQueue_.emplace_back(component);
}

// destroying_ is set first, so nothing can reactivate the object and Destroy ignores it. Propagate
// then deactivates the subtree, after which OnDestroy runs on the parent before its children.
void World::CallDestroy(GameObject* object) {
    object->destroying_ = true;
    Propagate(object, false);  // OnDisable where enabled, routines stopped
    for (auto& c : object->components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            // Propagate returns early for an object that was already inactive, so routines are
            // stopped here as well.
            b->StopAllCoroutines();
            // A behaviour that never had its Awake gets no OnDestroy either.
            if (b->awoken_) b->OnDestroy();
        }
    const std::vector<Transform*> kids = object->transform_->children();
    for (Transform* kid : kids) CallDestroy(kid->gameObject());
}

void World::DestroyNow(GameObject* object) {
    const Ref<GameObject> alive(object);
    CallDestroy(object);
    // A callback may have destroyed this object through a nested call, leaving nothing to detach
    // or free.
    if (!alive) return;
    // Detach before freeing so the rest of the tree never sees a half-freed object.
    if (Transform* parent = object->transform_->parent_) {
        auto& siblings = parent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), object->transform_), siblings.end());
        object->transform_->parent_ = nullptr;
    } else if (object->scene_) {
        object->scene_->RemoveRoot(object);
    }
    object->scene_ = nullptr;
    delete object;
}

void World::ProcessDestroys() {
    // OnDestroy may destroy more objects; they go in the same pass.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // Both queues are swapped into locals, so requests made by callbacks collect in the
        // members and the outer loop takes another turn.
        std::vector<Ref<Component>> components;
        components.swap(componentDestroyQueue_);
        for (const Ref<Component>& ref : components) {
            Component* c = ref.get();
            if (!c) continue;
            GameObject* object = c->gameObject();
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                if (b->enableCalled_) Disable(b);
                b->StopAllCoroutines();
                if (b->awoken_) b->OnDestroy();
            }
            auto& list = object->components_;
            // Looked up only now, because the callbacks above may have changed the list and
            // shifted positions.
            auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyQueue_);
        for (const Ref<GameObject>& ref : objects)
            if (GameObject* object = ref.get()) DestroyNow(object);
    }
    // Compacts only when over half the slots are empty: of 300 slots, 149 live ones trigger it
    // (298 < 300) and 150 do not.
    if (updating_ == 0 && behaviours_.size() > 256 && liveBehaviours_ * 2 < behaviours_.size()) Compact();
}

// Closes the gaps in place, keeping the order. The write position never passes the read position,
// so no unread entry is overwritten. For x, null, y, the stored index of y goes from 2 to 1 and
// the size becomes 2. Each list must be paired with its own index member.
void World::Compact() {
    const auto compact = [](std::vector<Behaviour*>& list, size_t Behaviour::*index) {
        size_t out = 0;
        for (Behaviour* b : list) {
            if (!b) continue;
            b->*index = out;
            list[out++] = b;
        }
        list.resize(out);
    };
    compact(behaviours_, &Behaviour::updateIndex_);
    compact(updaters_, &Behaviour::updaterIndex_);
    compact(lateUpdaters_, &Behaviour::lateUpdaterIndex_);
}

}  // namespace bassline
