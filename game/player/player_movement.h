#pragma once
// Walks the player: faces the stick, steers the navigation agent a short step ahead, stops on
// release, and switches the walk and idle animations (empty-handed or with the tray).
#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "game/carry/carrier.h"
#include "game/player/player_anim_type.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class Animator;
class NavMeshAgent;

class PlayerMovement : public Behaviour {
public:
    Ref<NavMeshAgent> agent;
    Vector2 joystickInput{0, 0};
    Ref<Animator> animator;
    Ref<Carrier> workerStateManager;
    bool isMoving = false;
    PlayerAnimType _playerAnimType = PlayerAnimType::standard;
    Ref<GameObject> carryTray;
    bool isInputEnabled = true;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void AnimationCaster(PlayerAnimType playerAnimType);
    bool IsMoving() const { return isMoving; }
    void InputEnabled();
    void InputDisabled();

    template <class V>
    void Visit(V& v) {
        v("joystickInput", joystickInput);
        v("isMoving", isMoving);
        v("_playerAnimType", _playerAnimType);
        v("carryTray", carryTray);
        v("isInputEnabled", isInputEnabled);
        if constexpr (kWritesRunTimeFields<V>) v("workerStateManager", workerStateManager);
    }
};

}  // namespace bassline
