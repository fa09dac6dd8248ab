#pragma once
// The engine instance: configuration, the frame loop and the services every layer reaches.
// One engine runs at a time; tests build a fresh one per test.
#include <filesystem>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/time.h"

namespace bassline {

class ComponentRegistry;
class Content;
class PreferenceStore;
class RoutineScheduler;
class Scene;
class SceneManager;
class World;

struct EngineConfig {
    std::filesystem::path contentDir;  // holds settings.json, scenes/, templates/, assets/
    std::filesystem::path dataDir;     // kept state; empty: the platform's data directory
    bool headless = true;
    float fixedDeltaTime = 1.0f / 60.0f;
    uint32_t seed = 0;
};

// Points of the frame where engine layers outside the core do their work.
enum class FramePhase { Input, Physics, UIEvents, Tweens, Navigation, Animation, Render, FrameEnd };

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnPhase(FramePhase) {}
    virtual void OnSceneBuilt(Scene&) {}      // objects built, before their creation steps
    virtual void OnSceneLoaded(Scene&) {}     // created and activated, before any first frame
    virtual void OnSceneUnloading(Scene&) {}  // before its objects are destroyed
    virtual void OnQuit() {}
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static bool Exists();

    const EngineConfig& config() const { return config_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    TimeState& time() { return time_; }
    World& world() { return *world_; }
    RoutineScheduler& routines() { return *routines_; }
    SceneManager& scenes() { return *scenes_; }
    Content& content() { return *content_; }
    ComponentRegistry& registry();
    PreferenceStore& preferences();

    // One frame of `dt` seconds of unscaled time.
    void Step(float dt);
    void Step() { Step(config_.fixedDeltaTime); }
    void StepFrames(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }
    void StepSeconds(float seconds);
    void Quit();  // OnApplicationQuit everywhere, then systems' OnQuit
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    template <class S, class... A>
    S& AddSystem(A&&... args) {
        auto system = std::make_unique<S>(std::forward<A>(args)...);
        S& ref = *system;
        systemsByType_[std::type_index(typeid(S))] = system.get();
        systems_.push_back(std::move(system));
        return ref;
    }
    template <class S>
    S* GetSystem() const {
        auto it = systemsByType_.find(std::type_index(typeid(S)));
        return it == systemsByType_.end() ? nullptr : static_cast<S*>(it->second);
    }
    const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return systems_; }
    void RunPhase(FramePhase phase);

private:
    EngineConfig config_;
    std::filesystem::path dataDir_;
    TimeState time_;
    std::unique_ptr<World> world_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<Content> content_;
    std::unique_ptr<PreferenceStore> preferences_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, EngineSystem*> systemsByType_;
    bool quitRequested_ = false;
    bool quitDone_ = false;
};

// Free helpers that read as the engine's static calls in game code.
class GameObject;
class Component;
void Destroy(GameObject* object);
void Destroy(Component* component);

}  // namespace bassline
