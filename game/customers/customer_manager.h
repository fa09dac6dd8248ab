#pragma once
// Moves customers through the club: keeps the entrance queue filled, seats the front customer
// at a random free action spot when the ticket booth asks, makes it pay at the booth on its way
// in, and holds the pending-order list, the troublemakers in play and the music flag.
#include <algorithm>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/template.h"
#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/ordered_map.h"
#include "engine/core/random.h"
#include "game/carry/carrier.h"
#include "game/carry/order_type.h"
#include "game/stations/customer_floor.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class CustomerStateManager;
class FieldReader;
class TicketMaster;

// One pending order, as the state dump shows it.
struct PendingOrder {
    Ref<CustomerStateManager> customer;
    EOrderType orderType = EOrderType::empty;

    template <class V>
    void Visit(V& v) {
        v("customer", customer);
        v("orderType", orderType);
    }
};

class CustomerManager : public Behaviour, public CustomerFloor {
public:
    static inline Ref<CustomerManager> instance;

    std::deque<Ref<GameObject>> customerQueue;  // front first
    std::vector<Vector3> queuePositions;
    Ref<TicketMaster> ticketMaster;
    Ref<Carrier> _playerWorkerStateManager;
    float customerSpawnInterval = 2;
    // Customers waiting for a drink, in the order they ordered. A customer takes itself out
    // whenever it leaves or goes back to the pool, so no key outlives its customer.
    OrderedMap<CustomerStateManager*, EOrderType> activeSearchs;
    bool IsMusicOn = false;
    float TMSpawnInterval = 10;
    std::vector<Ref<CustomerStateManager>> activeTM;
    int32_t maximumAllowedTM = 1;
    Template vomitTemplate;

    void Awake() override;
    void Start() override;
    void Update() override;

    void BringCustomer() override;
    bool MusicOn() const override { return IsMusicOn; }
    void SetMusicOn(bool on) override { IsMusicOn = on; }
    void RemovePendingOrder(EOrderType kind) override;
    void RePosition();
    void CustomerSpawner();
    void StartTBSpawner();
    void RemoveCustomerFromQueue(GameObject* customer);
    void AddNewSearcher(CustomerStateManager* customer, EOrderType orderType);

    // A copy of `source` with the same entries in a random order.
    template <class K, class V, class H>
    static OrderedMap<K, V, H> Shuffle(const OrderedMap<K, V, H>& source) {
        std::vector<std::pair<float, const std::pair<K, V>*>> keyed;
        keyed.reserve(source.size());
        for (const auto& entry : source) keyed.emplace_back(Random::value(), &entry);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        OrderedMap<K, V, H> shuffled;
        for (const auto& [key, entry] : keyed) shuffled.Set(entry->first, entry->second);
        return shuffled;
    }

    template <class V>
    void Visit(V& v) {
        v("ticketMaster", ticketMaster);
        v("_playerWorkerStateManager", _playerWorkerStateManager);
        v("customerSpawnInterval", customerSpawnInterval);
        v("TMSpawnInterval", TMSpawnInterval);
        v("maximumAllowedTM", maximumAllowedTM);
        v("vomitTemplate", vomitTemplate);
        if constexpr (kWritesRunTimeFields<V>) {
            RunTimeField(v, "customerQueue",
                         [this] { return std::vector<Ref<GameObject>>(customerQueue.begin(), customerQueue.end()); });
            v("queuePositions", queuePositions);
            RunTimeField(v, "activeSearchs", [this] { return PendingOrders(); });
            v("IsMusicOn", IsMusicOn);
            v("activeTM", activeTM);
            v("spawnedCount", spawnedCount_);
        }
    }
    void Validate(const FieldReader& reader) const override;

    std::vector<PendingOrder> PendingOrders() const;

private:
    Routine CO_CustomerSpawner();
    Routine CO_MoneyPlaceDistanceCheck(Ref<CustomerStateManager> customer, int32_t life);
    Routine Spawner();
    CustomerStateManager* TakeFromPool();

    int32_t spawnedCount_ = 0;
};

}  // namespace bassline
