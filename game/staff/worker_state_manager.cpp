/*
 * Runs a carrier's state machine and keeps the stack on its tray. Start picks the first state by
 * worker type, Update forwards to the current state, and SwitchState enters the next one at once,
 * inside the call. The stack is tracked twice, as the stackedBeverages list and as the
 * currentStackIndex count, so code that changes one must change the other. SetWorkerStats applies
 * upgrades and lays the tray slots out again for the new height.
 */
#include "game/staff/worker_state_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/anim/animator.h"
#include "engine/content/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/runtime/engine.h"
#include "engine/tween/tween.h"
#include "game/carry/beverage_item.h"
#include "game/customers/customer_state_manager.h"
#include "game/events/gameplay_events.h"
#include "game/player/player_movement.h"
#include "game/utility/constant_container.h"

namespace bassline {
namespace {
constexpr float kNormalWalkSpeed = 2.5f;  // the walk cycle plays at its own rate at this speed
constexpr int32_t kMaxStackHeight = 10000;  // a tray beyond this is a content mistake

// The sum is taken in 64 bits so a large increment cannot wrap before it is clamped to 0..10000; 4
// places plus 3 increments of 2 give 10.
int32_t ClampedSum(int32_t a, int64_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, kMaxStackHeight));
}
}  // namespace

void WorkerStateManager::Awake() { BindAgentAndAnimation(); }

void WorkerStateManager::BindAgentAndAnimation() {
    agent_ = gameObject()->GetComponent<NavMeshAgent>();
    workerAnimation_ = gameObject()->GetComponentInChildren<Animator>(true);
}

void WorkerStateManager::Start() {
    if (workerType == EWorkerType::PLAYER) playerMovement = gameObject()->GetComponent<PlayerMovement>();
    switch (workerType) {
        case EWorkerType::PLAYER: currentState = &playerIdleState; break;
        case EWorkerType::NPC:
            currentState = &workerGoToIdleState;
            if (upgradeableUI) upgradeableUI->SetActive(true);
            break;
        case EWorkerType::BODYGUARD: currentState = &bgSearchForTM; break;
    }
    if (currentState) currentState->EnterState(*this);
    stackPositions = GetStackPositions();
    // Zero increments leave height and speed as they are but still set the animator's walk rate
    // from the agent's starting speed.
    SetWorkerStats(0, 0);
}

void WorkerStateManager::Update() {
    if (currentState) currentState->UpdateState(*this);
}

// EnterState may itself switch again, so currentState can already be a later state when this
// returns: a player entering workerNpcServeState moves on to playerIdleState within the same call.
void WorkerStateManager::SwitchState(WorkerBaseState& state) {
    previousState = currentState;
    currentState = &state;
    state.EnterState(*this);
}

void WorkerStateManager::AddBeverageToStack(BeverageItem* beverageItem) {
    if (!beverageItem || beverageItem->gameObject()->isDestroying()) return;
    currentBeverage = beverageItem;
    SwitchState(playerStackState);
}

void WorkerStateManager::SwitchPlayerServeState(Ref<CustomerStateManager> customer) {
    // Must be set before the switch, because the serve state reads currentCustomer as soon as it
    // is entered.
    currentCustomer = customer;
    SwitchState(workerNpcServeState);
}

// Takes the top item off and hands it to the caller without destroying it; the items below keep
// their slots, so nothing is laid out again. With currentStackIndex 3 it removes element 2 and
// leaves a count of 2. Returns null on an empty tray, and also when the top entry's item is gone,
// though that entry is still removed.
BeverageItem* WorkerStateManager::DropPlakFromStack() {
    if (currentStackIndex < 1) return nullptr;
    BeverageItem* item = stackedBeverages[static_cast<size_t>(currentStackIndex - 1)].get();
    stackedBeverages.erase(stackedBeverages.begin() + (currentStackIndex - 1));
    currentStackIndex -= 1;
    if (item && workerType == EWorkerType::PLAYER) GameplayEvents::OnTrayCountChanged.Raise(item->orderType, -1);
    if (playerMovement) {
        const PlayerAnimType type = currentStackIndex <= 0 ? PlayerAnimType::standard : PlayerAnimType::stack;
        playerMovement->_playerAnimType = type;
        playerMovement->AnimationCaster(type);
    }
    return item;
}

bool WorkerStateManager::IsStackFull() const { return static_cast<int32_t>(stackedBeverages.size()) >= stackHeight; }

void WorkerStateManager::SetWorkerStats(int32_t _stackHeight, float _moveSpeed, int32_t times) {
    BindAgentAndAnimation();
    times = std::max(times, 0);
    stackHeight = ClampedSum(stackHeight, static_cast<int64_t>(_stackHeight) * times);
    if (NavMeshAgent* agent = Agent()) {
        // Added one increment at a time, so a rebuilt level walks exactly as fast as levels
        // bought one by one.
        float speed = agent->speed();
        for (int32_t i = 0; i < times; ++i) speed += _moveSpeed;
        agent->SetSpeed(speed);
    }
    stackPositions = GetStackPositions();
    // At speed 2.5 the multiplier is 1 and at speed 3 it is 1.2, so the steps keep pace with the
    // ground covered.
    if (Animator* animation = WorkerAnimation())
        animation->SetFloat(ConstantContainer::AnimatorStringHolder::WALK_MULTIPLIER, AgentSpeed() / kNormalWalkSpeed);
}

// Destroys the carried items and also forgets the accepted orders. For the player it raises one
// OnTrayEmptied in place of an OnTrayCountChanged per item, even when nothing was carried.
void WorkerStateManager::RemoveAllBeverages() {
    // The empty tray goes at once, as when the last item is handed over: not at the next walk.
    if (PlayerMovement* movement = playerMovement.get(); movement && movement->_playerAnimType != PlayerAnimType::standard) {
        movement->_playerAnimType = PlayerAnimType::standard;
        movement->AnimationCaster(PlayerAnimType::standard);
    }
    for (const Ref<BeverageItem>& item : stackedBeverages)
        if (item) Destroy(item->gameObject());
    serveList.clear();
    stackedBeverages.clear();
    currentStackIndex = 0;
    if (workerType == EWorkerType::PLAYER) GameplayEvents::OnTrayEmptied.Raise();
}

// Slots are local positions rising from the tray's own: with density 0.25 and height 4 they lie 0,
// 0.25, 0.5 and 0.75 above it. Without a tray they start at the origin.
std::vector<Vector3> WorkerStateManager::GetStackPositions() const {
    const Vector3 base = trayTransform ? trayTransform->localPosition() : Vector3(0, 0, 0);
    std::vector<Vector3> positions;
    positions.reserve(static_cast<size_t>(std::max(stackHeight, 0)));
    for (int32_t i = 0; i < stackHeight; ++i) positions.push_back(base + Vector3(0, stackPositionDensity * static_cast<float>(i), 0));
    return positions;
}

// An entry whose item is gone is reported as empty, not skipped, so indexes still match the
// stack's.
std::vector<EOrderType> WorkerStateManager::StackedKinds() const {
    std::vector<EOrderType> kinds;
    for (const Ref<BeverageItem>& item : stackedBeverages) kinds.push_back(item ? item->orderType : EOrderType::empty);
    return kinds;
}

Ref<GameObject> WorkerStateManager::ObjectOf(const Ref<CustomerStateManager>& customer) {
    return customer ? Ref<GameObject>(customer->gameObject()) : Ref<GameObject>();
}

std::vector<ServeOrderEntry> WorkerStateManager::ServeListEntries() const {
    std::vector<ServeOrderEntry> entries;
    for (const ServeOrder& order : serveList) entries.push_back({ObjectOf(order.customer), order.orderType});
    return entries;
}

float WorkerStateManager::AgentSpeed() const { return Agent() ? Agent()->speed() : 0.0f; }

void WorkerStateManager::Validate(const FieldReader& reader) const {
    if (!(stackHeight >= 0)) reader.Fail("stackHeight", "must not be negative");
    if (stackHeight > kMaxStackHeight) reader.Fail("stackHeight", "tray has too many places");
    if (!std::isfinite(stackPositionDensity)) reader.Fail("stackPositionDensity", "must be a number");
}

}  // namespace bassline
