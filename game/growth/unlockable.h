#pragma once
// Something the club buys: a table, a bar, the dance floor, staff, a lounge. Its first child is
// the thing itself, hidden until bought; its second child is the pay pad, shown while it is for
// sale, where the player standing still pays the price off in steps of 3. Once paid, the thing
// appears with a punch and the next unlockables of its chain go on sale.
#include <vector>

#include "engine/core/behaviour.h"
#include "game/growth/unlock_type.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class FieldReader;
class NavMeshAgent;
class PlayerMovement;
class UnlockableUI;

class Unlockable : public Behaviour {
public:
    EUnlockType attachedUnlockType = EUnlockType::Locked;
    Ref<Transform> unlockPosition;  // the pay point, parent of the flying money
    float unlockSpeed = 2;          // seconds of waiting, spread over the whole price
    bool isArea = false;            // opens the VIP walking area to the player
    std::vector<Ref<Unlockable>> unlockChain;
    Ref<PlayerMovement> playerMovement;
    Ref<NavMeshAgent> agent;
    Ref<UnlockableUI> unlockableUI;
    int32_t unlockCost = 0;  // the remaining price; kept across runs, so a half-paid pad stays half paid
    bool isUnlocked = false;
    float tempMoney = 0;
    Ref<GameObject> mainParent;
    Ref<GameObject> unlockParent;
    // The price as designed, taken on creation (before kept values come back): the progress fill
    // measures against it.
    int32_t designedCost = 0;

    EUnlockType AttachedUnlockType() const { return attachedUnlockType; }
    void SetAttachedUnlockType(EUnlockType value);
    int32_t UnlockCost() const { return unlockCost; }
    void SetUnlockCost(int32_t value);

    void Awake() override;
    void Start() override;

    void SetUnlockStatus();
    void StartDistanceCheck();
    void MoneyTransformer(int32_t spendAmount);
    // The balance it takes to pay the rest off: every step takes a whole step's money, so the
    // remaining price rounded up to the step.
    int32_t MoneyToFinish() const;
    // Payment routines now running (a chain may add a second one to a pad already for sale).
    int32_t PaymentRoutines() const { return paymentRoutines_; }

    template <class V>
    void Visit(V& v) {
        v("attachedUnlockType", attachedUnlockType);
        v("unlockPosition", unlockPosition);
        v("unlockSpeed", unlockSpeed);
        v("isArea", isArea);
        v("unlockChain", unlockChain);
        v("unlockCost", unlockCost);
        if constexpr (kWritesRunTimeFields<V>) {
            v("playerMovement", playerMovement);
            v("agent", agent);
            v("unlockableUI", unlockableUI);
            v("isUnlocked", isUnlocked);
            v("tempMoney", tempMoney);
            v("mainParent", mainParent);
            v("unlockParent", unlockParent);
            v("designedCost", designedCost);
            v("paymentRoutines", paymentRoutines_);
        }
    }
    void Validate(const FieldReader& reader) const override;

private:
    Routine CheckDistance();
    void ConfigureChain();
    void OpenVipArea();
    bool IsPlayerStandingOnPad() const;
    void ShowProgress();

    int32_t paymentRoutines_ = 0;
};

}  // namespace bassline
