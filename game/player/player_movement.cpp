/*
 * Turns the stick into movement once a frame while input is enabled. Update reads a world
 * direction, which also turns the player, then sends the agent a short step ahead while the
 * pointer is held and to the player's own position on release. isMoving is the shared state:
 * AnimationCaster reads it to choose walk or idle, so it has to be set before each cast.
 */
#include "game/player/player_movement.h"

#include <limits>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/events/event_manager.h"
#include "game/flow/zunn_utility.h"
#include "game/player/zunn_utility_input.h"
#include "game/utility/constant_container.h"

namespace bassline {
namespace {
using Names = ConstantContainer::AnimatorStringHolder;
constexpr float kStepAhead = 0.2f;  // the destination's distance ahead of the player, every frame
}  // namespace

void PlayerMovement::Awake() {
    agent = gameObject()->GetComponent<NavMeshAgent>();
    animator = gameObject()->GetComponentInChildren<Animator>(true);
    workerStateManager = gameObject()->GetComponent<Carrier>();
    // Comes after the animator lookup, since the cast sends no trigger while animator is null.
    AnimationCaster(_playerAnimType);
}

void PlayerMovement::OnEnable() {
    EventManager::OnInputEnabled.Add(this, &PlayerMovement::InputEnabled);
    EventManager::OnInputDisabled.Add(this, &PlayerMovement::InputDisabled);
}

void PlayerMovement::OnDisable() {
    EventManager::OnInputEnabled.Remove(this, &PlayerMovement::InputEnabled);
    EventManager::OnInputDisabled.Remove(this, &PlayerMovement::InputDisabled);
}

void PlayerMovement::Update() {
    if (!isInputEnabled) return;
    joystickInput = ZunnUtility::ZunnJoystickInput(transform(), true);
    // The direction has length 1 or 0, so this passes once the stick leaves its centre. Testing
    // isMoving keeps it to one walk trigger per walk.
    if (!isMoving && glm::length(joystickInput) > std::numeric_limits<float>::denorm_min()) {
        isMoving = true;
        AnimationCaster(_playerAnimType);
    }
    if (Input::GetMouseButtonDown(0)) return;
    if (Input::GetMouseButton(0) && isMoving) {
        // With the camera at yaw 0 and the stick pushed right, joystickInput is (1, 0) and the
        // destination lies 0.2 along x.
        if (agent) agent->SetDestination(transform()->position() + Vector3(joystickInput.x, 0, joystickInput.y) * kStepAhead);
    } else if (Input::GetMouseButtonUp(0)) {
        isMoving = false;
        AnimationCaster(_playerAnimType);
        if (agent) agent->SetDestination(transform()->position());
    }
}

void PlayerMovement::AnimationCaster(PlayerAnimType playerAnimType) {
    switch (playerAnimType) {
        case PlayerAnimType::standard:
            if (carryTray) carryTray->SetActive(false);
            if (animator) animator->SetTrigger(isMoving ? Names::WORKER_WALK : Names::WORKER_IDLE);
            break;
        case PlayerAnimType::stack:
            if (carryTray) carryTray->SetActive(true);
            if (animator) animator->SetTrigger(isMoving ? Names::STACK_WALK : Names::STACK_IDLE);
            break;
        default: break;
    }
}

void PlayerMovement::InputEnabled() { isInputEnabled = true; }

void PlayerMovement::InputDisabled() {
    isInputEnabled = false;
    // Cleared before the cast so that it picks idle. The cast uses the standard look whatever
    // _playerAnimType holds, and leaves that field as it was.
    isMoving = false;
    AnimationCaster(PlayerAnimType::standard);
}

}  // namespace bassline
