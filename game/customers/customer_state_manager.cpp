#include "game/customers/customer_state_manager.h"

#include "engine/anim/animator.h"
#include "engine/content/field_reader.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/string_format.h"
#include "engine/core/time.h"
#include "engine/fx/particle_system.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/runtime/engine.h"
#include "engine/tween/tween.h"
#include "game/customers/customer_manager.h"
#include "game/customers/order_bubble.h"
#include "game/flow/zunn_utility.h"
#include "game/pools/pool_manager.h"

namespace bassline {
namespace {
constexpr int kStandardModels = 4;     // container children 0 to 3
constexpr int kTroublemakerModel = 5;  // child 4 is never chosen
constexpr float kDrinkShrink = 0.1f;
constexpr float kProgressStep = 0.25f;  // metres nearer the goal that count as progress
constexpr float kStuckSeconds = 6.0f;   // without progress: re-plan, and again: warp
}  // namespace

void CustomerStateManager::Awake() {
    agent_ = gameObject()->GetComponent<NavMeshAgent>();
    customerAnimation_ = gameObject()->GetComponentInChildren<Animator>(true);
    if (const NavMeshAgent* agent = agent_.get()) templateSpeed_ = agent->speed();
}

void CustomerStateManager::OnEnable() {
    ++lifeCount_;
    ResetTrip();
    // A new trip walks at the customer's own pace: a troublemaker's last life left its agent at
    // a drunk's speed or at the speed of whoever led it out.
    if (NavMeshAgent* agent = agent_.get()) agent->SetSpeed(templateSpeed_);
}

void CustomerStateManager::OnDisable() {
    // Back in the pool: nothing of this trip may reach into the next one.
    RemoveFromSearchers();
    if (CustomerManager* manager = CustomerManager::instance.get()) manager->RemoveCustomerFromQueue(gameObject());
    if (GameObject* drink = currentBeverage.get()) Destroy(drink);
    currentBeverage = nullptr;
    currentTargetTransform = nullptr;
    targetState = nullptr;
}

void CustomerStateManager::OnDestroy() { RemoveFromSearchers(); }

// Everything a trip leaves behind goes, as on a customer never used: a troublemaker's last life
// left `canBeTaken` and `isTaken` set, and a bodyguard kept walking to a customer it could never
// catch. What outlives the trips stays: the look drawn once, the count of lives, the money it
// throws (designer-set). The spawner gives the type and the player for the new trip.
void CustomerStateManager::ResetTrip() {
    customerQueueState = {};
    customerIdleState = {};
    customerGoToActionState = {};
    customerSettleState = {};
    customerDanceState = {};
    customerOrderState = {};
    customerLeaveState = {};
    customerSatisfactionState = {};
    customerDismissState = {};
    tmSearchForCustomerState = {};
    tmHangAroundState = {};
    tmGoToHangArroundState = {};
    tmGoToVomitSpotState = {};
    tmVomitState = {};
    tmParalyseState = {};
    currentState = nullptr;
    targetState = nullptr;
    orderType = EOrderType::empty;
    currentTargetTransform = nullptr;
    currentTarget = Vector3(0, 0, 0);
    playerWorkerStateManager = nullptr;
    poolReturnScheduled_ = false;
    walkGoal_ = Vector3(0, 0, 0);
    walkBest_ = 0;
    walkProgressTime_ = 0;
    walkStage_ = 0;
}

void CustomerStateManager::Start() { ModelSetter(); }

void CustomerStateManager::Update() {
    if (currentState) currentState->UpdateState(*this);
}

void CustomerStateManager::SwitchState(CustomerBaseState& state) {
    currentState = &state;
    state.EnterState(*this);
}

void CustomerStateManager::SwitchStateWithPosition(CustomerBaseState& state, const Vector3& targetPosition) {
    currentTarget = targetPosition;
    SwitchState(state);
}

void CustomerStateManager::SwitchStateToAction(CustomerBaseState& state, Transform* targetTransform) {
    currentTargetTransform = targetTransform;
    targetState = &state;
    currentState = &customerGoToActionState;
    customerGoToActionState.EnterState(*this);
}

void CustomerStateManager::SetCustomerType(ECustomerType type) {
    eCustomerType = type;
    ModelSetter();
}

// The pool hands the same object out as either type, so the look follows the type of each trip:
// a player must be able to tell a troublemaker from the customers at a glance.
void CustomerStateManager::ModelSetter() {
    Transform* root = transform();
    if (root->childCount() < 1 || root->GetChild(0)->childCount() < 1) return;
    Transform* container = root->GetChild(0)->GetChild(0);
    int index = -1;
    if (eCustomerType == ECustomerType::standard) {
        if (standardModel < 0) standardModel = Random::Range(0, kStandardModels);
        index = standardModel;
    } else if (eCustomerType == ECustomerType::troublemaker) {
        index = kTroublemakerModel;
    }
    if (index >= container->childCount()) index = -1;
    if (index == chosenModel) return;
    if (chosenModel >= 0 && chosenModel < container->childCount())
        container->GetChild(chosenModel)->gameObject()->SetActive(false);
    if (index >= 0) container->GetChild(index)->gameObject()->SetActive(true);
    chosenModel = index;
}

void CustomerStateManager::RemoveBeverage() {
    GameObject* drink = currentBeverage.get();
    currentBeverage = nullptr;
    if (!drink) return;
    Ref<GameObject> doomed = drink;
    Tween::Scale(drink->transform(), 0.0f, kDrinkShrink).OnComplete([doomed] {
        if (GameObject* d = doomed.get()) Destroy(d);
    });
}

void CustomerStateManager::StopAllParticles() {
    for (const Ref<ParticleSystem>& slot : particleSystems) {
        ParticleSystem* effect = slot.get();
        if (!effect) continue;
        effect->Stop();
        effect->Clear();
        if (auto* bubble = effect->gameObject()->GetComponent<OrderBubble>()) bubble->Hide();
    }
}

int32_t CustomerStateManager::GetMoneyCount() const {
    switch (orderType) {
        case EOrderType::empty: return moneyThrowCounts.dance;
        case EOrderType::red: return moneyThrowCounts.red;
        case EOrderType::green: return moneyThrowCounts.green;
        case EOrderType::blue: return moneyThrowCounts.blue;
        default: return 0;
    }
}

ParticleSystem* CustomerStateManager::Particle(CustomerParticle effect) const {
    const auto slot = static_cast<size_t>(effect);
    return slot < particleSystems.size() ? particleSystems[slot].get() : nullptr;
}

void CustomerStateManager::PlayParticle(CustomerParticle which) {
    ParticleSystem* effect = Particle(which);
    if (!effect) return;
    effect->Play();
    if (auto* bubble = effect->gameObject()->GetComponent<OrderBubble>()) bubble->Show();
}

void CustomerStateManager::SetTrigger(std::string_view trigger) {
    if (Animator* animator = customerAnimation_.get()) animator->SetTrigger(trigger);
}

void CustomerStateManager::ScheduleReturnToPool(float seconds) {
    if (poolReturnScheduled_) return;  // leaving twice in one trip must not pool it twice
    poolReturnScheduled_ = true;
    Ref<CustomerStateManager> self = this;
    const int32_t life = lifeCount_;
    ZunnUtility::FunctionDelayer(
        [self, life] {
            CustomerStateManager* customer = self.get();
            if (!customer || customer->lifeCount_ != life || !customer->gameObject()->activeSelf()) return;
            Debug::Log(Format("{0} is back in the pool", customer->gameObject()->name));
            if (PoolManager* pools = PoolManager::instance.get()) pools->AddCustomerToPool(customer->gameObject());
            else customer->gameObject()->SetActive(false);
        },
        seconds);
}

void CustomerStateManager::RemoveFromSearchers() {
    if (CustomerManager* manager = CustomerManager::instance.get()) manager->activeSearchs.Remove(this);
}

void CustomerStateManager::BeginWalk(const Vector3& goal) {
    walkGoal_ = goal;
    walkBest_ = glm::distance(transform()->position(), goal);
    walkProgressTime_ = Time::time();
    walkStage_ = 0;
    if (NavMeshAgent* agent = agent_.get()) {
        agent->SetIsStopped(false);
        agent->SetDestination(goal);
    }
}

float CustomerStateManager::WalkStalledFor() {
    const float distance = glm::distance(transform()->position(), walkGoal_);
    const float now = Time::time();
    if (distance < walkBest_ - kProgressStep) {
        walkBest_ = distance;
        walkProgressTime_ = now;
        walkStage_ = 0;
    }
    return now - walkProgressTime_;
}

void CustomerStateManager::WatchWalk() {
    const float stalled = WalkStalledFor();
    if (walkStage_ >= 2 || stalled < kStuckSeconds) return;
    const float now = Time::time();
    walkProgressTime_ = now;
    NavMeshAgent* agent = agent_.get();
    if (!agent) return;
    if (walkStage_ == 0) {
        walkStage_ = 1;
        agent->SetDestination(walkGoal_);
        return;
    }
    // Still stuck after a fresh plan: put it at its goal. The goal may lie off the part of the
    // mesh it may walk (another area, an obstacle), so the agent goes to the nearest point it
    // can stand on and the figure to the goal itself, standing, until its state moves it on.
    walkStage_ = 2;
    agent->Warp(walkGoal_);
    agent->SetIsStopped(true);
    transform()->SetPosition(walkGoal_);
    walkBest_ = 0;
    Debug::LogWarning(Format("{0} was stuck on its way to ({1}, {2}) and was moved there", gameObject()->Path(),
                             walkGoal_.x, walkGoal_.z));
}

void CustomerStateManager::Validate(const FieldReader& reader) const {
    if (particleSystems.size() != kCustomerParticleCount) {
        std::string names;
        for (size_t i = 0; i < kCustomerParticleCount; ++i)
            names += std::string(i ? ", " : "") +
                     std::string(EnumTableOf(static_cast<CustomerParticle*>(nullptr)).NameOf(static_cast<CustomerParticle>(i)));
        reader.Fail("particleSystems", "needs exactly " + std::to_string(kCustomerParticleCount) + " particle slots (" + names + ")");
    }
    auto nonNegative = [&reader](const char* field, int32_t value) {
        if (value < 0) reader.Fail(std::string("moneyThrowCounts.") + field, "must not be negative");
    };
    nonNegative("dance", moneyThrowCounts.dance);
    nonNegative("green", moneyThrowCounts.green);
    nonNegative("blue", moneyThrowCounts.blue);
    nonNegative("red", moneyThrowCounts.red);
}

}  // namespace bassline
