#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace bassline {

class Collider;

// A component with a life cycle: the frame loop calls these steps (see docs/engine.md).
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Runs `routine` at once up to its first wait; later steps run in the frame loop.
    // An inactive host refuses the routine (logged as an error).
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    // Stops every routine of this behaviour, the running one included: that one finishes the
    // code up to its next wait and is never resumed.
    void StopAllCoroutines();
    size_t runningRoutineCount() const { return routines_.size(); }

    // Calls the operation registered under `name` after `seconds` of game time.
    void Invoke(std::string_view name, float seconds);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider&) {}

    // Notes whether type T has an Update and a LateUpdate of its own, so the frame passes skip
    // the behaviours that have none (a pile of money is mostly renderers and volumes). Called
    // where the type is known, at creation; a behaviour made elsewhere counts as having both.
    template <class T>
    static void NoteOwnFrameCalls(T& behaviour) {
        static_assert(std::is_base_of_v<Behaviour, T>);
        Behaviour& b = behaviour;
        b.ownUpdate_ = !requires { requires std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>; };
        b.ownLateUpdate_ = !requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>; };
    }

protected:
    // Makes `fn` callable through Invoke(name, seconds).
    void RegisterInvokable(std::string name, std::function<void()> fn);

private:
    friend class World;
    friend class RoutineScheduler;
    friend class GameObject;

    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool ownUpdate_ = true;      // false: the type's Update is the empty one
    bool ownLateUpdate_ = true;  // likewise LateUpdate
    size_t updateIndex_ = 0;  // slot in the world's creation-ordered list
    size_t updaterIndex_ = 0;      // and in its lists of those with an Update, a LateUpdate
    size_t lateUpdaterIndex_ = 0;
    std::vector<uint32_t> routines_;
    std::vector<std::pair<std::string, std::function<void()>>> invokables_;
};

}  // namespace bassline
