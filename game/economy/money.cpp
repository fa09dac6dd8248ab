/*
 * Takes a pickup from its throw to its removal. The collider stays off during the throw; the
 * player's first touch then sets collected_, credits the balance, raises the events and starts two
 * tweens, one carrying the pickup to the player and one shrinking it until it is destroyed.
 */
#include "game/economy/money.h"

#include "engine/content/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/position_constraint.h"
#include "engine/runtime/engine.h"
#include "engine/tween/tween.h"
#include "game/economy/money_manager.h"
#include "game/events/gameplay_events.h"
#include "game/player/player_movement.h"

namespace bassline {
namespace {
constexpr float kThrowTime = 1.0f;  // as long as the customer's throw lasts
const Vector3 kRideOffset{0, 0.8f, 0};
constexpr float kFlyDuration = 0.3f;
constexpr float kShrinkScale = 0.3f;
constexpr float kShrinkDuration = 0.6f;
}  // namespace

void Money::Awake() { positionConstraint = gameObject()->GetComponent<PositionConstraint>(); }

void Money::Start() {
    moneyCol = gameObject()->GetComponent<Collider>();
    // Off before the wait begins, so a player standing close cannot take the money in mid-throw.
    if (moneyCol) moneyCol->SetEnabled(false);
    StartCoroutine(Retarder());
    transform()->SetEulerAngles(Vector3(0, static_cast<float>(Random::Range(0, 360)), 0));
}

Routine Money::Retarder() {
    co_await WaitForSeconds(kThrowTime);
    if (moneyCol && !collected_) moneyCol->SetEnabled(true);
}

bool Money::IsCollectable() const { return !collected_ && moneyCol && moneyCol->enabled(); }

void Money::OnTriggerEnter(Collider& other) {
    PlayerMovement* player = other.gameObject()->GetComponent<PlayerMovement>();
    if (!player || collected_) return;
    // One credit per pickup, even if the player's volume leaves and touches it again in flight.
    collected_ = true;
    if (moneyCol) moneyCol->SetEnabled(false);
    // Without a manager nothing is credited and no income is raised, but the pickup still flies
    // off and counts as collected.
    if (MoneyManager* money = MoneyManager::instance.get()) {
        const int32_t before = money->MoneyAmount();
        money->IncreaseMoney(value);
        // Reports what the balance really gained, not the raw value: a value of 3 at 5 per stack
        // reports 15, and less when the balance hits its ceiling.
        GameplayEvents::OnIncome.Raise(origin, money->MoneyAmount() - before);
    }
    GameplayEvents::OnMoneyCollected.Raise();

    Transform* playerTransform = player->transform();
    if (PositionConstraint* constraint = positionConstraint.get()) {
        constraint->constraintActive = true;
        const ConstraintSource source{Ref<Transform>(playerTransform), 1};
        // An existing first source is replaced, so the player is not added beside it and the
        // pickup is not pulled between two targets.
        if (constraint->sourceCount() > 0) constraint->SetSource(0, source);
        else constraint->AddSource(source);
        // Starting from the present gap keeps the pickup where it is when the constraint takes
        // hold; the tween then closes the gap to 0.8 above the player.
        constraint->translationOffset = transform()->position() - playerTransform->position();
        Tween::To(
            constraint, [constraint] { return constraint->translationOffset; },
            [constraint](Vector3 offset) { constraint->translationOffset = offset; }, kRideOffset, kFlyDuration)
            .SetEase(Ease::OutExpo);
    }
    GameObject* self = gameObject();
    // The shrink lasts 0.6 s and the flight 0.3 s, so the pickup rides with the player for the
    // second half before it goes.
    Tween::Scale(transform(), kShrinkScale, kShrinkDuration).OnComplete([self] { Destroy(self); });
}

void Money::Validate(const FieldReader& reader) const {
    if (value < 0) reader.Fail("value", "must not be negative");
}

}  // namespace bassline
