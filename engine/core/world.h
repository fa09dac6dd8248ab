#pragma once
// The life cycle of game objects and behaviours: creation, activation, first frames, the
// per-frame passes in creation order, and destruction at the end of the frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace bassline {

class Behaviour;
class Component;
class GameObject;
class Scene;
class Transform;

class World {
public:
    World();
    ~World();

    // A new root or child object. `constructing` objects stay inside until FinishConstruction.
    GameObject* CreateObject(std::string name, Scene* scene, Transform* parent, std::unique_ptr<Transform> transform,
                             bool constructing);
    // Begins the life cycle of a tree built with `constructing` set: active objects are created
    // and activated at once.
    void FinishConstruction(GameObject* root);
    // Frees a tree without any life-cycle call (content that failed to load, prototypes).
    void DiscardConstruction(GameObject* root);

    void SetActive(GameObject* object, bool active);
    void RefreshActivation(GameObject* object);  // after a parent change
    void SetEnabled(Behaviour* behaviour, bool enabled);
    void OnComponentAdded(GameObject* object, Component* component);

    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Destroys now, with OnDisable and OnDestroy (scene unload, shutdown).
    void DestroyNow(GameObject* object);

    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunQuit();
    void ProcessDestroys();
    bool HasPendingDestroys() const { return !destroyQueue_.empty() || !componentDestroyQueue_.empty(); }

    // The scene new roots join, and the set kept across scene loads. The scene layer replaces
    // the active scene on a load; a world starts with an empty one.
    Scene& activeScene() { return *activeScene_; }
    Scene& persistentScene() { return *persistentScene_; }
    Scene& ReplaceActiveScene(std::unique_ptr<Scene> scene);

    void Register(Behaviour* behaviour);
    void Unregister(Behaviour* behaviour);
    size_t behaviourCount() const { return liveBehaviours_; }
    // Of those, the ones the Update and LateUpdate passes visit (their type has its own).
    size_t updaterCount() const { return liveUpdaters_; }
    size_t lateUpdaterCount() const { return liveLateUpdaters_; }

private:
    void Propagate(GameObject* object, bool parentActive);
    void MarkActive(GameObject* object, std::vector<Ref<GameObject>>& order);
    void Enable(Behaviour* b);
    void Disable(Behaviour* b);
    void CallDestroy(GameObject* object);
    void Compact();

    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;
    std::vector<Behaviour*> behaviours_;  // creation order; null where one was freed
    size_t liveBehaviours_ = 0;
    // The same order, only those with an Update (a LateUpdate) of their own.
    std::vector<Behaviour*> updaters_;
    std::vector<Behaviour*> lateUpdaters_;
    size_t liveUpdaters_ = 0;
    size_t liveLateUpdaters_ = 0;
    std::vector<Ref<Behaviour>> startQueue_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    int updating_ = 0;
};

}  // namespace bassline
