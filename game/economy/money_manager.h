#pragma once
// The club's one money balance, and the flights of money stacks between the player and the world.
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

    int32_t MoneyAmount() const { return moneyAmount; }
    // Stores the amount clamped to 0 and up, and shows it on the heads-up display.
    void SetMoneyAmount(int64_t value);

    void Awake() override;
    void Start() override;

    void IncreaseMoney(int32_t _moneyToAdd);
    bool SpendMoney(int32_t _spendAmount);
    GameObject* MoneyTransformer(const Vector3& startPosition, const Vector3& targetPosition,
                                 EMoneyAnimTypes moneyAnimTypes, Transform* transformParent);
    void AnimatorCaster(EMoneyAnimTypes moneyAnimTypes, Transform* createdMoney, const Vector3& targetPosition);

    template <class V>
    void Visit(V& v) {
        v("moneyAmount", moneyAmount);
        v("groundMoneyValuePerStack", groundMoneyValuePerStack);
    }
    void Validate(const FieldReader& reader) const override;
};

}  // namespace bassline
