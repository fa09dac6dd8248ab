#pragma once
// Generic singleton bases: StaticInstance publishes the newest copy, Singleton keeps the first
// and destroys later copies, PersistentSingleton also survives scene loads.
#include "engine/core/behaviour.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"

namespace bassline {

template <class T>
class StaticInstance : public Behaviour {
public:
    static T* Instance() { return instance_.get(); }

    void Awake() override { instance_ = dynamic_cast<T*>(this); }
    void OnApplicationQuit() override {
        instance_ = nullptr;
        Destroy(gameObject());
    }

protected:
    static inline Ref<T> instance_;
};

template <class T>
class Singleton : public StaticInstance<T> {
public:
    void Awake() override {
        if (StaticInstance<T>::instance_) {
            Destroy(this->gameObject());
            return;
        }
        StaticInstance<T>::Awake();
    }
};

template <class T>
class PersistentSingleton : public Singleton<T> {
public:
    void Awake() override {
        Singleton<T>::Awake();
        SceneManager::DontDestroyOnLoad(this->gameObject());
    }
};

}  // namespace bassline
