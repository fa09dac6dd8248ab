#include "game/growth/upgradeable.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/content/field_reader.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "game/economy/money_manager.h"
#include "game/flow/game_manager.h"
#include "game/events/gameplay_events.h"
#include "game/growth/upgradeable_ui.h"
#include "game/player/player_movement.h"
#include "game/staff/worker_state_manager.h"
#include "game/stations/bartender.h"
#include "game/stations/dj_set.h"
#include "game/utility/constant_container.h"

namespace bassline {
namespace {
constexpr int32_t kStep = 5;
constexpr float kPaySeconds = 2;      // the waits of one level add up to about 2 / 5 s
constexpr float kPauseAfterPurchase = 3;
const Vector3 kMoneyStart{0, 1, 0};
const Vector3 kMoneyTarget{0, 0.5f, 0};
}  // namespace

// Can buy a level as a side effect: when it returns, moneyCost may already hold the next level's
// price instead of `value`.
void Upgradeable::SetMoneyCost(int32_t value) {
    moneyCost = value;
    if (upgradeableUI) upgradeableUI->SetMoneyToWorldCanvas(moneyCost);
    if (moneyCost <= 0) UpgradeTrigger();
}

void Upgradeable::Awake() {
    upgradeableUI = gameObject()->GetComponent<UpgradeableUI>();
    playerMovement = Scene::FindObjectOfType<PlayerMovement>();
    GetMainClassComponent();
}

void Upgradeable::Start() {
    // Objects after this one in the scene file are not active yet when it is created.
    if (!playerMovement) playerMovement = Scene::FindObjectOfType<PlayerMovement>();
    // A kept remaining price is the part of the next level not yet paid; the stats steps below
    // price the level in full, so it is put back after them.
    if (upgradeLevel > maxLevel) {
        Debug::LogWarning("Upgrade point " + gameObject()->Path() + ": level " + std::to_string(upgradeLevel) +
                          " is beyond its highest level " + std::to_string(maxLevel) + "; level " +
                          std::to_string(maxLevel) + " is used");
        upgradeLevel = maxLevel;
    }
    // Copied first because SetUpgradeStats overwrites moneyCost with the full price.
    const int32_t unpaid = moneyCost;
    // Level L is L + 1 increments on the designed stats, applied in one step: the station lays
    // out its slots once, however high the level.
    SetUpgradeStats(std::max(upgradeLevel, 0) + 1);
    // With a base cost of 100 at level 1, the full price is 200: a kept 85 is put back, while a
    // kept 0 or 200 leaves the full price. tempMoney stays at 200, so the pace of paying is that
    // of the whole level.
    if (!IsAtMaxLevel() && unpaid > 0 && static_cast<float>(unpaid) < tempMoney) SetMoneyCost(unpaid);
    if (upgradeTransform) StartCoroutine(CO_CheckDistance());
}

void Upgradeable::GetMainClassComponent() {
    switch (upgradeType) {
        case EUpgradeType::Producer: bartender = gameObject()->GetComponentInChildren<Bartender>(true); break;
        case EUpgradeType::Worker: {
            WorkerStateManager* worker = gameObject()->GetComponentInChildren<WorkerStateManager>(true);
            // The upgrade point may sit under the worker instead of above it, so the parents are
            // searched when the children hold none.
            if (!worker) worker = gameObject()->GetComponentInParent<WorkerStateManager>();
            workerStateManager = worker;
            break;
        }
        case EUpgradeType::DJ: djSet = gameObject()->GetComponentInChildren<DJSet>(true); break;
    }
}

int32_t Upgradeable::BaseCost() const {
    switch (upgradeType) {
        case EUpgradeType::Producer: return producerUpgrade.baseCost;
        case EUpgradeType::Worker: return workerUpgrade.baseCost;
        case EUpgradeType::DJ: return djUpgrade.baseCost;
    }
    return 0;
}

// Applies `levels` increments to the station, then prices the next level from upgradeLevel, which
// must already be up to date. The component is looked up again on each call; if none is found, the
// stats are skipped but the price is still set.
void Upgradeable::SetUpgradeStats(int32_t levels) {
    GetMainClassComponent();
    switch (upgradeType) {
        case EUpgradeType::Producer:
            if (bartender) bartender->SetBartenderStats(producerUpgrade.stackSize, producerUpgrade.produceSpeed, levels);
            break;
        case EUpgradeType::Worker:
            if (workerStateManager)
                workerStateManager->SetWorkerStats(workerUpgrade.workerStackSize, workerUpgrade.workerMoveSpeed, levels);
            break;
        case EUpgradeType::DJ:
            if (djSet) djSet->SetDJSetStats(djUpgrade.DJStackSize, djUpgrade.recordDuration, levels);
            break;
    }
    // With a base cost of 100, level 0 asks 100 for the next level and level 2 asks 300. The
    // product is taken in 64 bits so that it cannot overflow before the clamp.
    const int64_t price = static_cast<int64_t>(BaseCost()) * (static_cast<int64_t>(upgradeLevel) + 1);
    // The lower bound of 1 matters: a price of 0 would make SetMoneyCost call UpgradeTrigger from
    // here and buy level after level without payment.
    const int32_t clamped = static_cast<int32_t>(std::clamp<int64_t>(price, 1, std::numeric_limits<int32_t>::max()));
    SetMoneyCost(clamped);
    tempMoney = static_cast<float>(clamped);
    // Follows SetMoneyCost, which also writes to the display, so the highest-level notice is the
    // last thing sent to it.
    if (IsAtMaxLevel() && upgradeableUI) upgradeableUI->ShowMaxLevel();
}

void Upgradeable::UpgradeTrigger() {
    if (IsAtMaxLevel()) return;  // nothing more to buy here
    // Tells CO_CheckDistance to pause before it takes money for the next level.
    isUpgraded = true;
    // Raised before SetUpgradeStats, which computes the next price from it. The events come last,
    // so listeners see the new level, stats and price together.
    ++upgradeLevel;
    SetUpgradeStats();
    GameplayEvents::OnUpgradeBought.Raise(upgradeType, isPlayer);
    GameplayEvents::OnUpgraded.Raise(*this);
}

bool Upgradeable::IsPlayerStandingOnPoint() const {
    if (!playerMovement || !upgradeTransform) return false;
    if (GameManager::TutorialRuns()) return false;  // no money goes in while the tutorial leads elsewhere
    const float distance = glm::distance(playerMovement->transform()->position(), upgradeTransform->position());
    return distance < ArrivalDistanceHolder::CLOSE_RANGE && !playerMovement->isMoving;
}

Routine Upgradeable::CO_CheckDistance() {
    // The pay point may sit in a part of the club that is still locked.
    co_await WaitUntil([this] { return upgradeTransform && upgradeTransform->gameObject()->activeInHierarchy(); });
    // Runs on even at the highest level, where it only waits for the next frame.
    for (;;) {
        if (IsPlayerStandingOnPoint() && !IsAtMaxLevel()) {
            // The flag is looked at only while the player stands on the point, so a player who
            // walks off after a purchase gets the pause on returning. After the pause `continue`
            // checks the position afresh, so nothing is charged if the player has left meanwhile.
            if (isUpgraded) {
                co_await WaitForSeconds(kPauseAfterPurchase);
                isUpgraded = false;
                continue;
            }
            MoneyTransformer(kStep);
            // For a price of 200 each wait is 0.01 s, and 40 steps of 5 add up to 0.4 s. The lower
            // bound of 1 keeps the division away from 0.
            co_await WaitForSeconds(kPaySeconds / std::max(tempMoney, 1.0f));
        }
        co_await NextFrame();
    }
}

void Upgradeable::MoneyTransformer(int32_t spendAmount) {
    MoneyManager* money = MoneyManager::instance.get();
    // The last step takes only what is left: a level never costs more than the price it shows.
    if (moneyCost > 0) spendAmount = std::min(spendAmount, moneyCost);
    if (!money || money->MoneyAmount() < spendAmount) return;
    money->SetMoneyAmount(static_cast<int64_t>(money->MoneyAmount()) - spendAmount);
    if (playerMovement && upgradeTransform)
        money->MoneyTransformer(playerMovement->transform()->position() + kMoneyStart, kMoneyTarget,
                                EMoneyAnimTypes::moneyMoveScaleDownDestroy, upgradeTransform.get());
    SetMoneyCost(static_cast<int32_t>(std::max<int64_t>(static_cast<int64_t>(moneyCost) - spendAmount,
                                                        std::numeric_limits<int32_t>::min())));
}

void Upgradeable::Validate(const FieldReader& reader) const {
    // A level above maxLevel is brought down to it on the first frame, with a warning.
    if (upgradeLevel < 0) reader.Fail("upgradeLevel", "must not be negative");
    if (maxLevel < 0 || maxLevel > kMaxLevel) reader.Fail("maxLevel", "must be 0 to " + std::to_string(kMaxLevel));
    // 0 is valid and means no part payment was kept: Start then asks the full price.
    if (moneyCost < 0) reader.Fail("moneyCost", "must not be negative");
    if (!std::isfinite(producerUpgrade.produceSpeed)) reader.Fail("producerUpgrade.produceSpeed", "must be a number");
    if (!std::isfinite(workerUpgrade.workerMoveSpeed)) reader.Fail("workerUpgrade.workerMoveSpeed", "must be a number");
    if (!std::isfinite(djUpgrade.recordDuration)) reader.Fail("djUpgrade.recordDuration", "must be a number");
}

}  // namespace bassline
