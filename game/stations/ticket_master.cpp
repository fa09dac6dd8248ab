/*
 * Runs the booth with two coroutines begun in Start: one admits a customer after each interval,
 * the other watches the player's distance. Payments arrive through PlaceMoney, which takes the
 * next grid cell and notes the stack in the slot of the same index. GrabAllMoney pays out the
 * noted stacks, then empties the slots and rewinds gridPositionIndex, so filling begins again at
 * the first cell.
 */
#include "game/economy/money_manager.h"
#include "game/events/gameplay_events.h"
#include "game/player/player_movement.h"
#include "game/stations/customer_floor.h"
#include "game/stations/ticket_master.h"
#include "game/utility/constant_container.h"

#include <cmath>

#include "engine/content/field_reader.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/string_format.h"

namespace bassline {
namespace {
constexpr float kCollectPause = 5.0f;
const Vector3 kGrabLift(0, 0.5f, 0);
}  // namespace

// Slots and cell positions are laid out once, here. The positions are world coordinates taken from
// where the booth stands now, so moving it later does not move the cells.
void TicketMaster::Start() {
    StartCoroutine(CO_BringCustomer());
    stackedMoneys.assign(static_cast<size_t>(std::max(CellCount(), 0)), nullptr);
    gridPositions = DrawGrid();
    for (PlayerMovement* player : Scene::FindObjectsOfType<PlayerMovement>())
        if (player->isActiveAndEnabled()) {
            playerMovement = player;
            break;
        }
    StartCoroutine(CO_CheckDistanceToPlayer());
}

// z runs fastest, then height, then world x. With the default counts and a gap of 1, cells 0 to 3
// lie in a row along z, 4 to 7 sit one unit above them, and 8 starts the next column along x.
// gridGap divides, so 4 packs cells 0.25 units apart.
std::vector<Vector3> TicketMaster::DrawGrid() const {
    const Vector3 b = transform()->position();
    const Vector3& g = gridOffset;
    std::vector<Vector3> cells;
    cells.reserve(static_cast<size_t>(std::max(CellCount(), 0)));
    for (int32_t a = 0; a < gridSize.y; ++a)
        for (int32_t bb = 0; bb < gridSize.x; ++bb)
            for (int32_t c = 0; c < gridSize.z; ++c)
                cells.emplace_back(b.x + (g.x + static_cast<float>(a)) / gridGap,
                                   b.y + (g.y + static_cast<float>(bb)) / gridGap,
                                   b.z + (g.z + static_cast<float>(c)) / gridGap);
    return cells;
}

// The default grid has 24 cells, so indexes 0 to 22 are given out and the next call returns
// nullopt. The second test covers a call before Start, while gridPositions is still empty.
std::optional<Vector3> TicketMaster::GetNextGridPosition() {
    // The last cell is never used: the grid holds one stack fewer than it has cells.
    if (gridPositionIndex >= CellCount() - 1 || gridPositionIndex >= static_cast<int32_t>(gridPositions.size()))
        return std::nullopt;
    return gridPositions[static_cast<size_t>(gridPositionIndex++)];
}

void TicketMaster::PlaceMoney(Transform* customerTransform) {
    if (!customerTransform) return;
    // Read first, because GetNextGridPosition moves the index on.
    const int32_t cell = gridPositionIndex;
    const std::optional<Vector3> position = GetNextGridPosition();
    if (!position) {
        ++lostPayments_;  // a full grid drops the payment
        Debug::Log(Format("The ticket booth is full: {0}'s payment is lost", customerTransform->gameObject()->name));
        GameplayEvents::OnPaymentLost.Raise();
        return;
    }
    Debug::Log(Format("{0} pays at the ticket booth (stack {1})", customerTransform->gameObject()->name, cell + 1));
    MoneyManager* money = MoneyManager::instance.get();
    if (!money) return;
    GameObject* stack = money->MoneyTransformer(customerTransform->position(), transform()->InverseTransformPoint(*position),
                                                EMoneyAnimTypes::moneyMove, transform());
    if (cell < static_cast<int32_t>(stackedMoneys.size())) stackedMoneys[static_cast<size_t>(cell)] = stack;
}

void TicketMaster::GrabAllMoney() {
    MoneyManager* money = MoneyManager::instance.get();
    PlayerMovement* player = playerMovement.get();
    for (Ref<GameObject>& slot : stackedMoneys) {
        GameObject* stack = slot.get();
        if (!stack || !money || !player) continue;
        money->AnimatorCaster(EMoneyAnimTypes::moneyUpGrab, stack->transform(), player->transform()->position() + kGrabLift);
        // The event reports the measured change in the balance rather than moneyPerStack, so it
        // agrees with whatever IncreaseMoney really added.
        const int32_t before = money->MoneyAmount();
        money->IncreaseMoney(moneyPerStack);
        GameplayEvents::OnIncome.Raise(EIncomeSource::EntryFee, money->MoneyAmount() - before);
    }
    // assign keeps the slot count, which PlaceMoney checks before it writes.
    stackedMoneys.assign(stackedMoneys.size(), nullptr);
    gridPositionIndex = 0;
}

Routine TicketMaster::CO_BringCustomer() {
    while (true) {
        co_await WaitForSeconds(welcomeInterval);
        if (CustomerFloor* customers = CustomerFloor::Current()) customers->BringCustomer();
    }
}

Routine TicketMaster::CO_CheckDistanceToPlayer() {
    while (true) {
        PlayerMovement* player = playerMovement.get();
        if (player && glm::distance(player->transform()->position(), transform()->position()) <
                          ArrivalDistanceHolder::MID_RANGE) {
            GrabAllMoney();
            co_await WaitForSeconds(kCollectPause);
            co_await NextFrame();
        } else {
            co_await WaitForSeconds(kPollInterval);
        }
    }
}

int32_t TicketMaster::HeldCount() const {
    int32_t held = 0;
    for (const Ref<GameObject>& stack : stackedMoneys) held += stack ? 1 : 0;
    return held;
}

void TicketMaster::Validate(const FieldReader& reader) const {
    // The isfinite tests catch NaN, which would pass the comparisons. A gridGap of 0 must be
    // refused because DrawGrid divides by it.
    if (!std::isfinite(welcomeInterval) || welcomeInterval < 0)
        reader.Fail("welcomeInterval", "must be a number of seconds, 0 or more");
    if (gridSize.x < 1 || gridSize.y < 1 || gridSize.z < 1) reader.Fail("gridSize", "every count must be 1 or more");
    if (!std::isfinite(gridGap) || gridGap <= 0) reader.Fail("gridGap", "must be more than 0 (cells per world unit)");
    if (moneyPerStack < 0) reader.Fail("moneyPerStack", "must not be negative");
}

}  // namespace bassline
