#pragma once
// The club's floor plan as the designers placed it: where customers appear, queue and leave,
// where staff wait, the bar counters, and the action spots with the customer holding each.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/ordered_map.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class Bartender;
class CustomerStateManager;

// One registered action spot: the spot and the customer holding it (none when free).
struct ActionSpotEntry {
    Ref<Transform> spot;
    Ref<GameObject> customer;

    template <class V>
    void Visit(V& v) {
        v("spot", spot);
        v("customer", customer);
    }
};

class SpotManager : public Behaviour {
public:
    static inline Ref<SpotManager> instance;

    Ref<Transform> SpawnTransform;
    Ref<Transform> leavePos;
    Ref<Transform> npcTakeAreaTransform;
    Ref<Transform> npcIdleTransform;
    Ref<Transform> TMSpawnTransform;
    Ref<Transform> TMThrowTransform;
    Ref<Transform> BGIdleTransform;
    Ref<Transform> ExitTransform;
    // Registration order; entries are never removed, only their holder changes.
    OrderedMap<Transform*, ActionSpotEntry> actionSpots;
    std::vector<Ref<Transform>> TMHangArroundTransforms;
    std::vector<Ref<Bartender>> bartenders;
    std::vector<Ref<Transform>> queuePositions;

    void Awake() override;
    void Update() override;

    std::vector<Vector3> GetQueuePositions() const;
    void AddActionSpot(Transform* actionTransform);
    std::vector<CustomerStateManager*> GetActiveCustomers() const;
    // Random choices; none when there is nothing to choose from (the caller tries again later).
    std::optional<Vector3> GetRandomActiveActionSpot() const;
    Bartender* GetRandomActiveBartender() const;
    std::optional<Vector3> GetRandomTMHangAroundPosition() const;

    // Whether a live spot is free (registered and held by nobody).
    bool IsFree(const ActionSpotEntry& entry) const { return entry.spot && !entry.customer; }

    template <class V>
    void Visit(V& v) {
        v("SpawnTransform", SpawnTransform);
        v("leavePos", leavePos);
        v("npcTakeAreaTransform", npcTakeAreaTransform);
        v("npcIdleTransform", npcIdleTransform);
        v("TMSpawnTransform", TMSpawnTransform);
        v("TMThrowTransform", TMThrowTransform);
        v("BGIdleTransform", BGIdleTransform);
        v("ExitTransform", ExitTransform);
        v("TMHangArroundTransforms", TMHangArroundTransforms);
        v("bartenders", bartenders);
        v("queuePositions", queuePositions);
        if constexpr (kWritesRunTimeFields<V>) {
            std::vector<ActionSpotEntry> spots;
            for (const auto& [key, entry] : actionSpots) spots.push_back(entry);
            v("actionSpots", spots);
        }
    }
};

}  // namespace bassline
