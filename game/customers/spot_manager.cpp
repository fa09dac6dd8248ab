/*
 * Answers questions about the club's placed spots: who holds them, where the queue stands, and
 * which spot, bartender or waiting point to pick at random. Each query first gathers the live
 * references into a fresh list and then draws from it, so destroyed objects drop out and an empty
 * list gives no result.
 */
#include "game/customers/spot_manager.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "game/customers/customer_manager.h"
#include "game/customers/customer_state_manager.h"
#include "game/stations/bartender.h"
#include "game/utility/manager_registration.h"

namespace bassline {
namespace {
constexpr int kMostOccupiedForFree = 2;  // with more occupied spots than this, pick an occupied one

template <class T>
const T* PickOne(const std::vector<T>& list) {
    // An empty list must not reach the index draw. The returned pointer points into the list, so
    // callers copy the value before their list goes out of scope.
    if (list.empty()) return nullptr;
    return &list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
}
}  // namespace

void SpotManager::Awake() { RegisterKeepFirstDestroy(instance, this); }

void SpotManager::Update() {
    if (Input::GetKeyDown("S"))
        if (CustomerManager* manager = CustomerManager::instance.get()) manager->BringCustomer();
}

std::vector<Vector3> SpotManager::GetQueuePositions() const {
    std::vector<Vector3> positions;
    positions.reserve(queuePositions.size());
    // Dead slots are skipped, so the result can be shorter than queuePositions and its indices
    // need not match.
    for (const Ref<Transform>& slot : queuePositions)
        if (Transform* t = slot.get()) positions.push_back(t->position());
    return positions;
}

void SpotManager::AddActionSpot(Transform* actionTransform) {
    if (!actionTransform) return;
    // Setting the entry again would replace it with one that has no customer, and the present
    // holder would be lost.
    if (actionSpots.Contains(actionTransform)) {
        Debug::LogError(actionTransform->gameObject()->Path() + " is registered as an action spot already");
        return;
    }
    actionSpots.Set(actionTransform, ActionSpotEntry{actionTransform, nullptr});
}

std::vector<CustomerStateManager*> SpotManager::GetActiveCustomers() const {
    std::vector<CustomerStateManager*> customers;
    for (const auto& [key, entry] : actionSpots) {
        GameObject* holder = entry.customer.get();
        if (!entry.spot || !holder) continue;
        if (auto* customer = holder->GetComponent<CustomerStateManager>()) customers.push_back(customer);
    }
    return customers;
}

std::optional<Vector3> SpotManager::GetRandomActiveActionSpot() const {
    std::vector<Vector3> freeSpots, occupied;
    for (const auto& [key, entry] : actionSpots) {
        Transform* spot = entry.spot.get();
        if (!spot) continue;
        (entry.customer ? occupied : freeSpots).push_back(spot->position());
    }
    // With two spots held the draw is among the free ones, with three among the held ones. If a
    // club has just two spots and both are held, the free list is empty and nothing is returned.
    const Vector3* pick = PickOne(occupied.size() > kMostOccupiedForFree ? occupied : freeSpots);
    if (!pick) return std::nullopt;
    return *pick;
}

Bartender* SpotManager::GetRandomActiveBartender() const {
    std::vector<Bartender*> active;
    for (const Ref<Bartender>& bar : bartenders)
        if (Bartender* b = bar.get(); b && b->gameObject()->activeInHierarchy()) active.push_back(b);
    // The list holds pointers, so the pick is a pointer to a pointer and is dereferenced once.
    Bartender* const* pick = PickOne(active);
    return pick ? *pick : nullptr;
}

std::optional<Vector3> SpotManager::GetRandomTMHangAroundPosition() const {
    std::vector<Vector3> points;
    for (const Ref<Transform>& point : TMHangArroundTransforms)
        if (Transform* t = point.get()) points.push_back(t->position());
    const Vector3* pick = PickOne(points);
    if (!pick) return std::nullopt;
    return *pick;
}

}  // namespace bassline
