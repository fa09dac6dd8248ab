/*
 * Keeps the player's balance, hands money from a won level to the next, and flies pooled money
 * stacks. Credits and spending both pass through SetMoneyAmount, which clamps the balance and
 * announces it. The carried sum is added directly at start, and Start announces the result.
 */
#include "game/economy/money_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/content/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/core/engine_core.h"
#include "engine/store/kept_fields_store.h"
#include "game/events/gameplay_events.h"
#include "game/flow/preference_manager.h"
#include "game/flow/scene_system.h"
#include "game/pools/pool_manager.h"
#include "game/utility/manager_registration.h"

namespace bassline {
namespace {
constexpr float kGrabDuration = 0.2f;
constexpr float kMoveDuration = 0.5f;
constexpr float kShrinkDelay = 0.5f;
constexpr float kShrinkDuration = 0.5f;

void BackToPool(GameObject* stack) {
    if (PoolManager::instance) PoolManager::instance->AddMoneyToPool(stack);
    else stack->SetActive(false);
    // A shrunken stack comes back at scale 0, so full size is restored for its next use.
    stack->transform()->SetLocalScale(Vector3(1, 1, 1));
}
}  // namespace

void MoneyManager::Awake() { RegisterKeepFirstDestroy(instance, this); }

void MoneyManager::Start() {
    // The carry joins first, so the opening announcement already includes it.
    TakeCarriedMoney();
    GameplayEvents::OnMoneyChanged.Raise(moneyAmount);
}

// The money a won level set aside for this one joins the balance; a carry for a level passed
// since (skipped by other means) is dropped, one for a level still to come waits for it.
void MoneyManager::TakeCarriedMoney() {
    // Level 0 marks that no carry is waiting.
    if (carriedToLevel == 0) return;
    const SceneSystem* flow = SceneSystem::instance.get();
    const PreferenceManager* preferences = PreferenceManager::instance.get();
    // Outside a game scene, or with either manager absent, the carry stays untouched for a later
    // start.
    if (!flow || flow->sceneType != SceneTypes::Game || !preferences) return;
    const int32_t level = preferences->CurrentLevel();
    // With a carry for level 5, level 4 leaves it waiting, level 5 adds it and level 6 only clears
    // it.
    if (carriedToLevel > level) return;
    // Summed in 64 bits and capped, so a large carry cannot wrap the balance; a negative carry
    // counts as 0.
    if (carriedToLevel == level) moneyAmount = static_cast<int32_t>(
        std::min<int64_t>(static_cast<int64_t>(moneyAmount) + std::max(carriedMoney, 0), std::numeric_limits<int32_t>::max()));
    // Cleared once used or outdated, so another start does not add it again.
    carriedMoney = 0;
    carriedToLevel = 0;
}

void MoneyManager::CarryTo(int32_t level) {
    // Copies the balance without reducing it.
    carriedMoney = moneyAmount;
    carriedToLevel = level;
    if (KeptFieldsStore* store = EngineCore::GetSystem<KeptFieldsStore>()) store->Flush();
}

void MoneyManager::SetMoneyAmount(int64_t value) {
    // Callers pass 64-bit sums, so the clamp sees the true result before it is narrowed: below 0
    // becomes 0, and above the 32-bit maximum stays at that maximum.
    moneyAmount = static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
    GameplayEvents::OnMoneyChanged.Raise(moneyAmount);
}

void MoneyManager::IncreaseMoney(int32_t _moneyToAdd) {
    // A fraction is lost per call: 3 at 2.5 each makes 7.5 and credits 7.
    const float credit = groundMoneyValuePerStack * static_cast<float>(_moneyToAdd);
    // Truncated toward zero; a product beyond the 32-bit range saturates.
    const float limit = static_cast<float>(std::numeric_limits<int32_t>::max());
    // NaN is sorted out first because converting it to an integer is undefined. As a float the
    // limit rounds up to 2147483648, which still fits the 64-bit result.
    const int64_t whole = std::isnan(credit) ? 0 : static_cast<int64_t>(std::clamp(std::trunc(credit), -limit, limit));
    SetMoneyAmount(static_cast<int64_t>(moneyAmount) + whole);
}

bool MoneyManager::SpendMoney(int32_t _spendAmount) {
    // Spending the exact balance is allowed and leaves 0; a refusal changes nothing and raises no
    // event.
    if (moneyAmount < _spendAmount) return false;
    SetMoneyAmount(static_cast<int64_t>(moneyAmount) - _spendAmount);
    return true;
}

// Returns the flying stack, or null when there is no pool or it yields none. The start is a world
// position; the target is a world position for moneyUpGrab but local to the parent for the other
// two kinds.
GameObject* MoneyManager::MoneyTransformer(const Vector3& startPosition, const Vector3& targetPosition,
                                           EMoneyAnimTypes moneyAnimTypes, Transform* transformParent) {
    if (!PoolManager::instance) return nullptr;
    GameObject* stack = PoolManager::instance->GetMoneyFromPool();
    if (!stack) return nullptr;
    stack->transform()->SetParent(transformParent, true);
    stack->transform()->SetPosition(startPosition);
    AnimatorCaster(moneyAnimTypes, stack->transform(), targetPosition);
    return stack;
}

void MoneyManager::AnimatorCaster(EMoneyAnimTypes moneyAnimTypes, Transform* createdMoney, const Vector3& targetPosition) {
    if (!createdMoney) return;
    GameObject* stack = createdMoney->gameObject();
    switch (moneyAnimTypes) {
        case EMoneyAnimTypes::moneyUpGrab:
            // Detached with its world place kept, so a moving parent does not drag it off its
            // path.
            createdMoney->SetParent(nullptr, true);
            Tween::Move(createdMoney, targetPosition, kGrabDuration).OnComplete([stack] { BackToPool(stack); });
            break;
        case EMoneyAnimTypes::moneyMove:
            // Nothing returns this stack to the pool on arrival; it stays at its target under its
            // parent.
            Tween::LocalMove(createdMoney, targetPosition, kMoveDuration);
            createdMoney->SetLocalScale(Vector3(1, 1, 1));
            break;
        case EMoneyAnimTypes::moneyMoveScaleDownDestroy:
            Tween::LocalMove(createdMoney, targetPosition, kMoveDuration);
            // The delay equals the move time, so shrinking starts on arrival and the stack goes
            // back to the pool after 1 s in all.
            Tween::Scale(createdMoney, 0.0f, kShrinkDuration)
                .SetDelay(kShrinkDelay)
                .SetEase(Ease::OutExpo)
                .OnComplete([stack] { BackToPool(stack); });
            break;
        default: break;
    }
}

void MoneyManager::Validate(const FieldReader& reader) const {
    if (moneyAmount < 0) reader.Fail("moneyAmount", "must not be negative");
    if (!std::isfinite(groundMoneyValuePerStack) || groundMoneyValuePerStack < 0)
        reader.Fail("groundMoneyValuePerStack", "must be a number, 0 or more");
}

}  // namespace bassline
