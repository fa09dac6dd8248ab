/*
 * Runs the flow of customers with coroutines over one shared pool. CO_CustomerSpawner fills the
 * entrance queue; BringCustomer moves its front customer to a free action spot, starts a check
 * that drops the entrance money near the booth, and has RePosition close the gap. Spawner is a
 * separate loop for troublemakers, which skip the queue and are counted in `activeTM`. Orders
 * waiting for a drink are kept apart in `activeSearchs`, filled by AddNewSearcher.
 */
#include "game/customers/action_spot.h"
#include "game/customers/customer_manager.h"
#include "game/customers/customer_state_manager.h"
#include "game/customers/spot_manager.h"
#include "game/events/gameplay_events.h"
#include "game/flow/scene_system.h"
#include "game/pools/pool_manager.h"
#include "game/stations/ticket_master.h"
#include "game/utility/constant_container.h"
#include "game/utility/manager_registration.h"

#include <cmath>

#include "engine/content/field_reader.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/string_format.h"
#include "engine/input/input.h"
#include "engine/nav/nav_mesh_agent.h"

namespace bassline {
namespace {
// Random wait, in seconds, between a troublemaker's place coming free and the next one appearing.
constexpr float kTMWaitMin = 5.0f;
constexpr float kTMWaitMax = 12.0f;

// An agent is moved through Warp so that its own position on the mesh goes along with the body.
// Without a point the customer stays where it is.
void WarpTo(CustomerStateManager* customer, const Ref<Transform>& point) {
    Transform* t = point.get();
    if (!t) return;
    if (NavMeshAgent* agent = customer->Agent()) agent->Warp(t->position());
    else customer->transform()->SetPosition(t->position());
}
}  // namespace

void CustomerManager::Awake() { RegisterKeepFirstDestroy(instance, this); }

void CustomerManager::Start() {
    SceneSystem* scene = SceneSystem::instance.get();
    if (scene && scene->sceneType == SceneTypes::Game) CustomerSpawner();
}

void CustomerManager::Update() {
    if (Input::GetKeyDown("T")) StartTBSpawner();
}

void CustomerManager::CustomerSpawner() {
    // Copied before the loop starts, as the loop compares the queue with it. Without a spot
    // registry the list stays as it is; if empty, nobody is spawned.
    if (SpotManager* spots = SpotManager::instance.get()) queuePositions = spots->GetQueuePositions();
    StartCoroutine(CO_CustomerSpawner());
}

// Null when there is no pool, the pool gives nothing, or the object is not a customer; callers
// then skip the round. The count covers queue customers and troublemakers alike.
CustomerStateManager* CustomerManager::TakeFromPool() {
    PoolManager* pools = PoolManager::instance.get();
    if (!pools) return nullptr;
    GameObject* object = pools->GetCustomerFromPool();
    if (!object) return nullptr;
    auto* customer = object->GetComponent<CustomerStateManager>();
    if (!customer) {
        Debug::LogError(object->Path() + " came from the customer pool without a CustomerStateManager");
        return nullptr;
    }
    ++spawnedCount_;
    return customer;
}

Routine CustomerManager::CO_CustomerSpawner() {
    while (true) {
        co_await WaitForSeconds(customerSpawnInterval);
        // With N slots at most N - 1 customers queue: the last slot stays empty.
        co_await WaitUntil([this] {
            // Signed on both sides: with no positions the limit is -1 and the wait goes on, where
            // an unsigned 0 - 1 would wrap to a huge number. With 5 positions a customer is added
            // while fewer than 4 queue.
            return static_cast<int64_t>(customerQueue.size()) < static_cast<int64_t>(queuePositions.size()) - 1;
        });
        CustomerStateManager* customer = TakeFromPool();
        // Goes back to the timed wait, so an empty pool is asked again only after another
        // interval.
        if (!customer) continue;
        GameObject* object = customer->gameObject();
        // Queued first, so that size - 1 below is this customer's own place: 0 for the first.
        customerQueue.emplace_back(object);
        if (SpotManager* spots = SpotManager::instance.get()) WarpTo(customer, spots->SpawnTransform);
        customer->SetCustomerType(ECustomerType::standard);
        customer->playerWorkerStateManager = _playerWorkerStateManager;
        customer->SwitchStateWithPosition(customer->customerQueueState, queuePositions[customerQueue.size() - 1]);
        Debug::Log(Format("{0} joins the queue at place {1}", object->name, customerQueue.size() - 1));
    }
}

// Takes out the first order of `kind` in the list, the one that has waited longest, whoever placed
// it. Does nothing when there is none.
void CustomerManager::RemovePendingOrder(EOrderType kind) {
    for (const auto& [customer, orderType] : activeSearchs) {
        if (orderType != kind) continue;
        activeSearchs.Remove(customer);  // at most one, and the walk ends here
        return;
    }
}

// Lets one customer in per call. Destroyed customers at the front are dropped first; with nobody
// queued or no spot free, nothing else changes.
void CustomerManager::BringCustomer() {
    SpotManager* spots = SpotManager::instance.get();
    if (!spots) return;
    while (!customerQueue.empty() && !customerQueue.front()) customerQueue.pop_front();
    if (customerQueue.empty()) return;
    // Every free spot has the same chance: walk a shuffled copy and take the first free one.
    const auto shuffled = Shuffle(spots->actionSpots);
    for (const auto& [key, copy] : shuffled) {
        // The shuffled map is a copy, so the live entry is looked up by key: only a customer
        // written there makes the spot taken.
        ActionSpotEntry* entry = spots->actionSpots.Find(key);
        if (!entry || copy.customer || !spots->IsFree(*entry)) continue;
        auto* actionSpot = entry->spot->gameObject()->GetComponent<ActionSpot>();
        if (!actionSpot) continue;
        GameObject* object = customerQueue.front().get();
        customerQueue.pop_front();
        auto* customer = object->GetComponent<CustomerStateManager>();
        if (!customer) return;
        // Claimed before the customer sets off, so the next call cannot give the same spot away
        // while it is still walking.
        entry->customer = object;
        Debug::Log(Format("{0} is let in, to {1}", object->name, entry->spot->gameObject()->Path()));
        GameplayEvents::OnCustomerAdmitted.Raise();
        customer->SwitchStateToAction(actionSpot->GetActionState(), entry->spot.get());
        // The life count is taken now and passed by value, so the check can tell this visit from a
        // later one by the same pooled object.
        StartCoroutine(CO_MoneyPlaceDistanceCheck(customer, customer->lifeCount()));
        RePosition();
        return;
    }
}

// Polls until the customer comes within MID_RANGE of the booth, drops the money once and ends. The
// customer is held by Ref and read again after each wait, as it may be destroyed or pooled in
// between.
Routine CustomerManager::CO_MoneyPlaceDistanceCheck(Ref<CustomerStateManager> customer, int32_t life) {
    while (true) {
        // The check belongs to this trip through the club: it ends when the customer goes back
        // to the pool, so a later trip never pays for this one.
        CustomerStateManager* c = customer.get();
        if (!c || c->lifeCount() != life || !c->gameObject()->activeInHierarchy()) co_return;
        TicketMaster* booth = ticketMaster.get();
        if (booth && glm::distance(booth->transform()->position(), c->transform()->position()) <
                         ArrivalDistanceHolder::MID_RANGE) {
            booth->PlaceMoney(c->transform());
            co_return;
        }
        co_await WaitForSeconds(kPollInterval);
    }
}

// Gives the queue its places again from the front. A destroyed customer uses up no place: with A,
// a dead entry and B, A gets 0 and B gets 1. Customers beyond the last position are not moved.
void CustomerManager::RePosition() {
    size_t place = 0;
    for (const Ref<GameObject>& queued : customerQueue) {
        GameObject* object = queued.get();
        if (!object || place >= queuePositions.size()) continue;
        if (auto* customer = object->GetComponent<CustomerStateManager>()) {
            customer->currentTarget = queuePositions[place];
            // Switched even if it is already queuing, once the new target is set.
            customer->SwitchState(customer->customerQueueState);
        }
        ++place;
    }
}

void CustomerManager::StartTBSpawner() { StartCoroutine(Spawner()); }

// Waits for room under the maximum, then a random time, spawns one, then waits TMSpawnInterval.
// With the default of 10 seconds, spawns are at least 15 seconds apart within one loop.
Routine CustomerManager::Spawner() {
    while (true) {
        co_await WaitUntil([this] {
            // Destroyed troublemakers are cleared out first, or they would go on counting against
            // the maximum. A maximum of 0 keeps the loop waiting.
            std::erase_if(activeTM, [](const Ref<CustomerStateManager>& tm) { return !tm; });
            return static_cast<int64_t>(activeTM.size()) < maximumAllowedTM;
        });
        co_await WaitForSeconds(Random::Range(kTMWaitMin, kTMWaitMax));
        CustomerStateManager* customer = TakeFromPool();
        if (!customer) continue;
        if (SpotManager* spots = SpotManager::instance.get()) WarpTo(customer, spots->TMSpawnTransform);
        customer->transform()->SetParent(transform(), true);
        customer->playerWorkerStateManager = _playerWorkerStateManager;
        customer->SetCustomerType(ECustomerType::troublemaker);
        customer->SwitchState(customer->tmHangAroundState);
        activeTM.emplace_back(customer);
        co_await WaitForSeconds(TMSpawnInterval);
    }
}

// Frees the action spot held by `customer`; `customerQueue` is not touched. It stops at the first
// match, since BringCustomer gives a customer one spot.
void CustomerManager::RemoveCustomerFromQueue(GameObject* customer) {
    SpotManager* spots = SpotManager::instance.get();
    if (!spots || !customer) return;
    for (auto& [key, entry] : spots->actionSpots) {
        if (entry.customer.get() != customer) continue;
        entry.customer = nullptr;
        return;
    }
}

// A second order from a customer still waiting is ignored: the first kind and its place in the
// list stay.
void CustomerManager::AddNewSearcher(CustomerStateManager* customer, EOrderType orderType) {
    if (!customer || activeSearchs.Contains(customer)) return;  // a customer waits for one drink at a time
    activeSearchs.Set(customer, orderType);
}

// Returns a copy in waiting order, so the caller can keep it while the live list changes.
std::vector<PendingOrder> CustomerManager::PendingOrders() const {
    std::vector<PendingOrder> orders;
    orders.reserve(activeSearchs.size());
    for (const auto& [customer, type] : activeSearchs) orders.push_back(PendingOrder{customer, type});
    return orders;
}

void CustomerManager::Validate(const FieldReader& reader) const {
    auto seconds = [&reader](const char* field, float value) {
        // The finite check is needed beside the sign check: NaN compares false with 0, and
        // infinity is not negative.
        if (!std::isfinite(value) || value < 0) reader.Fail(field, "must be a number of seconds, 0 or more");
    };
    seconds("customerSpawnInterval", customerSpawnInterval);
    seconds("TMSpawnInterval", TMSpawnInterval);
    // Zero is allowed and means no troublemakers.
    if (maximumAllowedTM < 0) reader.Fail("maximumAllowedTM", "must not be negative");
}

}  // namespace bassline
