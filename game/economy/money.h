#pragma once
// A money pickup thrown by a pleased customer: collected by the player's touch after its first
// second, it credits the balance and flies to the player, shrinking away.
#include "engine/core/behaviour.h"
#include "game/events/gameplay_events.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class Collider;
class FieldReader;
class PositionConstraint;

class Money : public Behaviour {
public:
    Ref<Collider> moneyCol;
    Ref<PositionConstraint> positionConstraint;
    int32_t value = 1;
    // What the customer who threw it was paying for: a drink, or the music as a dancer.
    EIncomeSource origin = EIncomeSource::Drink;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    // The player's touch would collect it now: its first second is over and it is not taken.
    bool IsCollectable() const;

    template <class V>
    void Visit(V& v) {
        v("value", value);
        if constexpr (kWritesRunTimeFields<V>) {
            v("moneyCol", moneyCol);
            v("positionConstraint", positionConstraint);
            RunTimeField(v, "collectable", [this] { return IsCollectable(); });
            v("collected", collected_);
            v("origin", origin);
        }
    }
    void Validate(const FieldReader& reader) const override;

private:
    Routine Retarder();
    bool collected_ = false;
};

}  // namespace bassline
