#pragma once
// A bar counter (or the record source): produces one kind of item into a grid of slots at its
// pace, and sells items one at a time to the player standing at its take point.
#include <vector>

#include "engine/content/template.h"
#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "game/carry/carrier.h"
#include "game/carry/order_type.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class BeverageItem;
class FieldReader;

// Slots per layer (x, the columns) and number of layers (y).
struct SpawnPoints {
    int32_t x = 3;
    int32_t y = 2;

    template <class V>
    void Visit(V& v) {
        v("x", x);
        v("y", y);
    }
};

class Bartender : public Behaviour {
public:
    // Whether the carrier stands close enough to the counter's take point to be sold to.
    bool IsAtTakePoint(const Carrier& worker) const;
    Template beverageTemplate;
    float beverageSpawnInterval = 2;
    Ref<Transform> beverageSpawnTransform;
    Ref<Transform> takeTransform;
    std::vector<Ref<GameObject>> spawnedBeverages;  // production order; entry k lies in slot k
    float workerTakeCooldown = 0.3f;
    int32_t buyCost = 5;
    float positionsLength = 1;
    float positionsWidth = 1;
    Vector3 spawnPositionOffset{0, 0, 0};
    SpawnPoints spawnPoints;
    std::vector<Vector3> beverageSpawnPositions;
    int32_t spawnPositionIndex = 0;
    std::vector<Ref<Carrier>> activeWorkers;
    EOrderType produceType = EOrderType::red;

    void Start() override;

    BeverageItem* RemoveBeverage();
    // One increment (`times` increments, taken one by one, when a kept level is rebuilt); the
    // grid's places are laid out once.
    void SetBartenderStats(int32_t _stackHeight, float _produceSpeed, int32_t times = 1);
    void StartSearchWorker(Carrier* worker);

    std::vector<Vector3> GetSpawnPositions() const;
    int32_t GetSpawnPositionIndex(int32_t amount);

    template <class V>
    void Visit(V& v) {
        v("beverageTemplate", beverageTemplate);
        v("beverageSpawnInterval", beverageSpawnInterval);
        v("beverageSpawnTransform", beverageSpawnTransform);
        v("takeTransform", takeTransform);
        v("workerTakeCooldown", workerTakeCooldown);
        v("buyCost", buyCost);
        v("positionsLength", positionsLength);
        v("positionsWidth", positionsWidth);
        v("spawnPositionOffset", spawnPositionOffset);
        v("spawnPoints", spawnPoints);
        v("produceType", produceType);
        if constexpr (kWritesRunTimeFields<V>) {
            v("spawnedBeverages", spawnedBeverages);
            v("beverageSpawnPositions", beverageSpawnPositions);
            v("spawnPositionIndex", spawnPositionIndex);
            v("activeWorkers", activeWorkers);
        }
    }
    void Validate(const FieldReader& reader) const override;

private:
    int32_t SlotCount() const;
    Routine BaverageSpawner();
    Routine SearchWorker(Ref<Carrier> worker);
    Routine CheckDistance(Ref<Carrier> worker);
    // Takes the first pending order of this counter's kind off the customers' pending-order list.
    void RemovePendingOrder();
};

}  // namespace bassline
