#pragma once
// The core's share of the running engine: the clock, the objects' life cycle, the routines and
// the table of systems every layer finds by type. The frame loop and the assembly of the layers
// sit above, in engine/runtime/engine.h; code below that layer reaches the engine through here.
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/time.h"

namespace bassline {

class RoutineScheduler;
class Scene;
class World;

// Points of the frame where engine layers outside the core do their work.
enum class FramePhase { Input, Physics, UIEvents, Tweens, Navigation, Animation, Render, FrameEnd };

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnPhase(FramePhase) {}
    virtual void OnSceneBuilt(Scene&) {}      // objects built, before their creation steps
    virtual void OnSceneLoaded(Scene&) {}     // created and activated, before any first frame
    virtual void OnSceneUnloading(Scene&) {}  // before its objects are destroyed
    virtual void OnHidden() {}                // the game went out of sight (a phone's home button)
    virtual void OnShown(double) {}           // back in sight after that many seconds of the wall clock
    virtual void OnQuit() {}
};

class EngineCore {
public:
    // `headless`: no window, no GPU, no audio device.
    explicit EngineCore(bool headless = true);
    virtual ~EngineCore();
    EngineCore(const EngineCore&) = delete;
    EngineCore& operator=(const EngineCore&) = delete;

    static EngineCore& Get();
    static bool Exists();

    bool headless() const { return headless_; }
    TimeState& time() { return time_; }
    World& world() { return *world_; }
    RoutineScheduler& routines() { return *routines_; }

    // The one way to find a system of the running engine: null when no engine runs or it has
    // none of that type. Systems added with AddSystem and services the engine owns itself
    // (content, scenes, preferences) are all found here.
    template <class S>
    static S* GetSystem() {
        if (!current_) return nullptr;
        auto it = current_->byType_.find(std::type_index(typeid(S)));
        return it == current_->byType_.end() ? nullptr : static_cast<S*>(it->second);
    }

    // As GetSystem, for a service the caller cannot do without: throws std::logic_error naming
    // the type when no engine runs or it has none.
    template <class S>
    static S& RequireSystem() {
        if (S* system = GetSystem<S>()) return *system;
        throw std::logic_error(std::string("the running engine has no ") + typeid(S).name());
    }

    // Adds a system that takes part in the frame and the scene changes; the engine owns it.
    template <class S, class... A>
    S& AddSystem(A&&... args) {
        auto system = std::make_unique<S>(std::forward<A>(args)...);
        S& ref = *system;
        byType_[std::type_index(typeid(S))] = system.get();
        systems_.push_back(std::move(system));
        return ref;
    }
    const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return systems_; }
    void RunPhase(FramePhase phase);
    // The platform says the game went out of sight (hidden, minimised, the focus lost, the screen
    // locked): systems save what must not be lost and fall silent, and until Show the frame
    // stands still (Engine::Step does nothing: no clock, no drawing). Once per hiding.
    virtual void Hide();
    // Back in sight after `hiddenSeconds` of the wall clock: systems hear OnShown, then `shown`
    // is raised with the same seconds (the game counts a long absence as time away).
    void Show(double hiddenSeconds);
    bool hidden() const { return hidden_; }
    Event<double> shown;

protected:
    // Makes a service owned elsewhere findable with GetSystem.
    template <class S>
    void Provide(S& service) {
        byType_[std::type_index(typeid(S))] = &service;
    }
    // Systems go in reverse order of addition, then the lookup table.
    void RemoveSystems();
    // Routines, then the world with its scenes (after every object is gone).
    void ReleaseCore();

private:
    static inline EngineCore* current_ = nullptr;
    bool headless_;
    bool hidden_ = false;
    TimeState time_;
    std::unique_ptr<World> world_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, void*> byType_;
};

// Free helpers that read as the engine's static calls in game code.
class GameObject;
class Component;
void Destroy(GameObject* object);
void Destroy(Component* component);

}  // namespace bassline
