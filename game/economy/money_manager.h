#pragma once
// The club's one money balance, and the flights of money stacks between the player and the world.
// Money left when a level is won goes on to the next one: the next-level button sets it aside
// (`carriedMoney`, for `carriedToLevel`, kept once for the player) and that level's first frame
// adds it to its balance. Both changes reach the kept-fields store in one write, so a kill at
// any moment neither loses the money nor pays it twice.
#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "game/economy/money_anim_types.h"

namespace bassline {

class FieldReader;

class MoneyManager : public Behaviour {
public:
    static inline Ref<MoneyManager> instance;

    int32_t moneyAmount = 0;
    float groundMoneyValuePerStack = 1;
    int32_t carriedMoney = 0;    // set aside at a win for the level below
    int32_t carriedToLevel = 0;  // the level it goes to (0: none)

    int32_t MoneyAmount() const { return moneyAmount; }
    // Stores the amount clamped to 0 and up, and shows it on the heads-up display.
    void SetMoneyAmount(int64_t value);

    void Awake() override;
    void Start() override;

    void IncreaseMoney(int32_t _moneyToAdd);
    bool SpendMoney(int32_t _spendAmount);
    // Sets the balance aside for `level` and writes the kept-fields store at once: called before
    // the level number moves on, so a kill in between still finds the money waiting.
    void CarryTo(int32_t level);
    GameObject* MoneyTransformer(const Vector3& startPosition, const Vector3& targetPosition,
                                 EMoneyAnimTypes moneyAnimTypes, Transform* transformParent);
    void AnimatorCaster(EMoneyAnimTypes moneyAnimTypes, Transform* createdMoney, const Vector3& targetPosition);

    template <class V>
    void Visit(V& v) {
        v("moneyAmount", moneyAmount);
        v("groundMoneyValuePerStack", groundMoneyValuePerStack);
        v("carriedMoney", carriedMoney);
        v("carriedToLevel", carriedToLevel);
    }
    void Validate(const FieldReader& reader) const override;

private:
    void TakeCarriedMoney();
};

}  // namespace bassline
