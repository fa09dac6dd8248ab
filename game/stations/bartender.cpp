/*
 * Produces items into a grid of slots and sells them to the player from the newest end. Two
 * coroutines do the work, each starting a fresh run of itself when done: BaverageSpawner fills the
 * slot at spawnPositionIndex, and SearchWorker waits for the player at the take point, takes the
 * money and hands over an item. They share spawnPositionIndex, which is both the next free slot
 * and the count of items lying there, and spawnedBeverages, which has to stay in step with it.
 * Upgrades add layers to the grid and shorten the production interval while both loops run.
 */
#include "game/stations/bartender.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/content/content.h"
#include "engine/content/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "game/carry/beverage_item.h"
#include "game/economy/money_manager.h"
#include "game/events/gameplay_events.h"
#include "game/stations/customer_floor.h"
#include "game/utility/arrival.h"
#include "game/utility/constant_container.h"

namespace bassline {
namespace {
constexpr float kMinSpawnWait = 0.5f;     // production never runs faster than this
constexpr int32_t kMaxSlots = 10000;      // a grid beyond this is a content mistake
}  // namespace

void Bartender::Start() {
    beverageSpawnPositions = GetSpawnPositions();
    StartCoroutine(BaverageSpawner());
    activeWorkers.clear();
    for (Carrier* worker : Scene::FindObjectsOfType<Carrier>()) activeWorkers.emplace_back(worker);
    for (const Ref<Carrier>& worker : activeWorkers) {
        // The first player found gets the selling loop; the other carriers are just listed in
        // activeWorkers.
        if (worker && worker->workerType == EWorkerType::PLAYER) {
            StartSearchWorker(worker.get());
            break;
        }
    }
}

int32_t Bartender::SlotCount() const {
    // Multiplied in 64 bits, so that a large grid is clamped instead of overflowing. The default 3
    // by 2 gives 6.
    const int64_t count = static_cast<int64_t>(spawnPoints.x) * spawnPoints.y;
    return static_cast<int32_t>(std::clamp<int64_t>(count, 0, std::numeric_limits<int32_t>::max()));
}

// Slots run along the columns first and then up the layers: with 3 columns, slot 4 is column 1 of
// layer 1. Added layers therefore append slots and leave the numbers of the existing ones
// unchanged. Width and length are divisors here, which is why Validate refuses zero for them.
std::vector<Vector3> Bartender::GetSpawnPositions() const {
    const Vector3 p = beverageSpawnTransform ? beverageSpawnTransform->position() : transform()->position();
    const Vector3& o = spawnPositionOffset;
    std::vector<Vector3> positions;
    positions.reserve(static_cast<size_t>(SlotCount()));
    for (int32_t i = 0; i < spawnPoints.y; ++i)
        for (int32_t j = 0; j < spawnPoints.x; ++j)
            positions.emplace_back(p.x * static_cast<float>(j) / positionsWidth + o.x,
                                   p.y * static_cast<float>(i) / positionsLength + o.y, p.z + o.z);
    return positions;
}

// Moves the index by `amount`, keeps it between 0 and the slot count, and returns the new value.
// An amount of 0 serves as a plain read.
int32_t Bartender::GetSpawnPositionIndex(int32_t amount) {
    const int64_t next = static_cast<int64_t>(spawnPositionIndex) + amount;
    spawnPositionIndex = static_cast<int32_t>(std::clamp<int64_t>(next, 0, SlotCount()));
    return spawnPositionIndex;
}

Routine Bartender::BaverageSpawner() {
    if (!beverageTemplate) co_return;  // nothing to make items from
    // With 6 slots production goes on at indexes 0 to 4 and pauses at 5, until a sale lowers the
    // index or an upgrade adds slots.
    if (!(spawnPositionIndex < SlotCount() - 1)) co_await WaitUntil([this] { return spawnPositionIndex < SlotCount() - 1; });
    // Read after the wait, because sales and upgrades may have changed the index or the grid in
    // the meantime.
    const size_t slot = static_cast<size_t>(GetSpawnPositionIndex(0));
    // The grid may have been rebuilt by an upgrade meanwhile; it only ever grows.
    if (slot >= beverageSpawnPositions.size()) beverageSpawnPositions = GetSpawnPositions();
    GameObject* item = Instantiate(beverageTemplate, beverageSpawnPositions[slot], Quaternion(1, 0, 0, 0));
    if (BeverageItem* beverage = item->GetComponent<BeverageItem>()) beverage->SetItemType(produceType);
    spawnedBeverages.emplace_back(item);
    // Advanced once the item is in the list, so that entry k and slot k stay the same item.
    GetSpawnPositionIndex(1);
    // Upgrades keep subtracting from the interval and may take it below zero; the floor is applied
    // here, so an interval of 0.2 still waits 0.5 seconds.
    co_await WaitForSeconds(std::max(beverageSpawnInterval, kMinSpawnWait));
    StartCoroutine(BaverageSpawner());
}

// Takes the newest item: at index 3 it picks entry 2, sets the index to 2 and erases that entry,
// which frees the slot for the spawner. The item is neither destroyed nor moved; that is up to the
// caller. Null comes back when nothing is there or the object is gone.
BeverageItem* Bartender::RemoveBeverage() {
    if (spawnedBeverages.empty()) return nullptr;
    const int32_t n = std::clamp(spawnPositionIndex, 0, SlotCount());
    GameObject* item = n >= 1 && static_cast<size_t>(n) <= spawnedBeverages.size()
                           ? spawnedBeverages[static_cast<size_t>(n - 1)].get()
                           : nullptr;
    spawnPositionIndex = std::clamp(n - 1, 0, SlotCount());
    if (static_cast<size_t>(spawnPositionIndex) < spawnedBeverages.size())
        spawnedBeverages.erase(spawnedBeverages.begin() + spawnPositionIndex);
    return item ? item->GetComponent<BeverageItem>() : nullptr;
}

void Bartender::SetBartenderStats(int32_t _stackHeight, float _produceSpeed, int32_t times) {
    times = std::max(times, 0);
    const int64_t layers = static_cast<int64_t>(spawnPoints.y) + static_cast<int64_t>(_stackHeight) * times;
    // Caps the layers so that the whole grid stays within kMaxSlots: 3 columns allow 3333 layers,
    // which is 9999 slots.
    const int64_t maxLayers = spawnPoints.x > 0 ? kMaxSlots / spawnPoints.x : kMaxSlots;
    spawnPoints.y = static_cast<int32_t>(std::clamp<int64_t>(layers, 0, maxLayers));
    beverageSpawnPositions = GetSpawnPositions();
    // Subtracted step by step so that a rebuilt level rounds exactly like levels bought one at a
    // time.
    for (int32_t i = 0; i < times; ++i) beverageSpawnInterval -= _produceSpeed;
}

// The coroutine holds a Ref instead of the raw pointer, so it can tell after a wait that the
// carrier has gone.
void Bartender::StartSearchWorker(Carrier* worker) { StartCoroutine(SearchWorker(Ref<Carrier>(worker))); }

// Also finishes when the carrier is gone, so callers have to test the Ref before using it.
Routine Bartender::CheckDistance(Ref<Carrier> worker) {
    co_await UntilArrived([this, worker] { return !worker || IsAtTakePoint(*worker); });
}

Routine Bartender::SearchWorker(Ref<Carrier> worker) {
    co_await CheckDistance(worker);
    if (spawnedBeverages.empty()) co_await WaitUntil([this] { return !spawnedBeverages.empty(); });
    // The player may have walked off while the counter was empty, so being at the take point is
    // checked again.
    co_await CheckDistance(worker);
    if (!worker) co_return;  // the carrier is gone; nobody is left to sell to
    RemovePendingOrder();
    if (worker->workerType == EWorkerType::PLAYER && MoneyManager::instance) {
        bool mayBuy = true;
        // A full tray rules out a sale unless its bottom item belongs to another family than this
        // counter's; the bottom item alone is compared.
        if (worker->IsStackFull()) {
            const BeverageItem* bottom = worker->stackedBeverages.empty() ? nullptr : worker->stackedBeverages.front().get();
            mayBuy = bottom && !SameItemFamily(bottom->orderType, produceType);
        }
        // mayBuy is tested first so that a refused sale costs nothing, and the item leaves the
        // grid after the money has been taken.
        if (mayBuy && MoneyManager::instance->SpendMoney(buyCost)) {
            GameplayEvents::OnPurchase.Raise();
            worker->AddBeverageToStack(RemoveBeverage());
        }
    }
    // Spaces out the attempts whether or not a sale was made: a player who stays put gets at most
    // one item per 0.3 seconds by default.
    co_await WaitForSeconds(workerTakeCooldown);
    // If the carrier vanished during the cooldown, the new run gets null and ends at its own
    // check.
    StartSearchWorker(worker.get());
}

// Without a take point nobody counts as arrived, so the counter produces but does not sell.
bool Bartender::IsAtTakePoint(const Carrier& worker) const {
    return takeTransform &&
           glm::distance(worker.transform()->position(), takeTransform->position()) < ArrivalDistanceHolder::CLOSE_RANGE;
}

void Bartender::RemovePendingOrder() {
    if (CustomerFloor* customers = CustomerFloor::Current()) customers->RemovePendingOrder(produceType);
}

void Bartender::Validate(const FieldReader& reader) const {
    auto nonNegative = [&reader](const char* field, float value) {
        // Tested on its own because NaN is not less than zero and would pass the next check.
        if (!std::isfinite(value)) reader.Fail(field, "must be a number");
        if (value < 0) reader.Fail(field, "must not be negative");
    };
    nonNegative("beverageSpawnInterval", beverageSpawnInterval);
    nonNegative("workerTakeCooldown", workerTakeCooldown);
    if (buyCost < 0) reader.Fail("buyCost", "must not be negative");
    if (!std::isfinite(positionsLength) || positionsLength == 0) reader.Fail("positionsLength", "must be a non-zero number");
    if (!std::isfinite(positionsWidth) || positionsWidth == 0) reader.Fail("positionsWidth", "must be a non-zero number");
    if (!std::isfinite(spawnPositionOffset.x) || !std::isfinite(spawnPositionOffset.y) || !std::isfinite(spawnPositionOffset.z))
        reader.Fail("spawnPositionOffset", "must be numbers");
    if (spawnPoints.x < 0) reader.Fail("spawnPoints.x", "must not be negative");
    if (spawnPoints.y < 0) reader.Fail("spawnPoints.y", "must not be negative");
    if (static_cast<int64_t>(spawnPoints.x) * spawnPoints.y > kMaxSlots) reader.Fail("spawnPoints", "grid has too many slots");
    if (!beverageTemplate) reader.Fail("beverageTemplate", "names no item template");
}

}  // namespace bassline
