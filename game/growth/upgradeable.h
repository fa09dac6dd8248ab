#pragma once
// An upgrade point beside a bar counter, a carrier (a waiter, a bodyguard, the player) or the DJ
// booth. The player standing still on its pay point pays the next level in steps of 5; each level
// adds the record's increments through the station's own stat setter and costs baseCost more
// than the last. After a purchase the point waits 3 s before it takes money again. A point has a
// highest level (`maxLevel`, designer-set): there it stops taking money and its price reads "MAX".
#include "engine/core/behaviour.h"
#include "game/growth/dj_upgrade.h"
#include "game/growth/producer_upgrade.h"
#include "game/growth/upgrade_type.h"
#include "game/growth/worker_upgrade.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class Bartender;
class DJSet;
class FieldReader;
class PlayerMovement;
class UpgradeableUI;
class WorkerStateManager;

class Upgradeable : public Behaviour {
public:
    // The highest `maxLevel` content may set.
    static constexpr int32_t kMaxLevel = 100000;
    // A point's highest level when its content names none.
    static constexpr int32_t kDefaultMaxLevel = 20;

    EUpgradeType upgradeType = EUpgradeType::Producer;
    ProducerUpgrade producerUpgrade;
    WorkerUpgrade workerUpgrade;
    DJUpgrade djUpgrade;
    int32_t upgradeLevel = 0;  // levels bought so far; kept across runs
    // The highest level a player can buy here; a kept level above it is brought down to it.
    int32_t maxLevel = kDefaultMaxLevel;
    Ref<Bartender> bartender;
    Ref<WorkerStateManager> workerStateManager;
    Ref<DJSet> djSet;
    Ref<Transform> upgradeTransform;  // the pay point; none: the point never takes payments
    Ref<PlayerMovement> playerMovement;
    Ref<UpgradeableUI> upgradeableUI;
    // The remaining price of the next level; kept across runs, so money paid into a level that
    // is not finished is not lost at a restart.
    int32_t moneyCost = 0;
    bool isUpgraded = false;
    float tempMoney = 0;
    bool isPlayer = false;

    int32_t MoneyCost() const { return moneyCost; }
    void SetMoneyCost(int32_t value);

    void Awake() override;
    void Start() override;

    void UpgradeTrigger();
    // One level's increments (or `levels` of them at once, when a kept level is rebuilt on the
    // first frame), then the price of the next level.
    void SetUpgradeStats(int32_t levels = 1);
    bool IsAtMaxLevel() const { return upgradeLevel >= maxLevel; }
    void GetMainClassComponent();
    void MoneyTransformer(int32_t spendAmount);

    template <class V>
    void Visit(V& v) {
        v("upgradeType", upgradeType);
        v("producerUpgrade", producerUpgrade);
        v("workerUpgrade", workerUpgrade);
        v("djUpgrade", djUpgrade);
        v("upgradeLevel", upgradeLevel);
        v("maxLevel", maxLevel);
        v("upgradeTransform", upgradeTransform);
        v("moneyCost", moneyCost);
        v("isPlayer", isPlayer);
        if constexpr (kWritesRunTimeFields<V>) {
            v("bartender", bartender);
            v("workerStateManager", workerStateManager);
            v("djSet", djSet);
            v("playerMovement", playerMovement);
            v("upgradeableUI", upgradeableUI);
            v("isUpgraded", isUpgraded);
            v("tempMoney", tempMoney);
        }
    }
    void Validate(const FieldReader& reader) const override;

private:
    Routine CO_CheckDistance();
    bool IsPlayerStandingOnPoint() const;
    int32_t BaseCost() const;
};

}  // namespace bassline
