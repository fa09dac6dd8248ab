#pragma once
// The entrance ticket booth: lets the next queued customer in every `welcomeInterval`, keeps
// the entrance money each admitted customer pays on a grid of stacks on its desk, and hands
// the whole grid to the player who walks up.
#include <optional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class FieldReader;
class PlayerMovement;

// Cell counts. Crossed on purpose: x counts the layers up the height, y the cells along the
// world x axis, z the cells along z.
struct GridSize {
    int32_t x = 2;
    int32_t y = 3;
    int32_t z = 4;

    template <class V>
    void Visit(V& v) {
        v("x", x);
        v("y", y);
        v("z", z);
    }
};

class TicketMaster : public Behaviour {
public:
    float welcomeInterval = 5;
    GridSize gridSize;
    Vector3 gridOffset{0, 0, 0};  // in cell units
    float gridGap = 1;            // cells per world unit
    std::vector<Vector3> gridPositions;
    int32_t gridPositionIndex = 0;
    std::vector<Ref<GameObject>> stackedMoneys;
    Ref<PlayerMovement> playerMovement;
    int32_t moneyPerStack = 1;

    void Start() override;

    void PlaceMoney(Transform* customerTransform);
    void GrabAllMoney();
    // The world positions of the cells in filling order.
    std::vector<Vector3> DrawGrid() const;
    std::optional<Vector3> GetNextGridPosition();
    int32_t CellCount() const { return gridSize.x * gridSize.y * gridSize.z; }
    // The stacks on the grid now.
    int32_t HeldCount() const;

    template <class V>
    void Visit(V& v) {
        v("welcomeInterval", welcomeInterval);
        v("gridSize", gridSize);
        v("gridOffset", gridOffset);
        v("gridGap", gridGap);
        v("moneyPerStack", moneyPerStack);
        if constexpr (kWritesRunTimeFields<V>) {
            v("gridPositions", gridPositions);
            v("gridPositionIndex", gridPositionIndex);
            v("stackedMoneys", stackedMoneys);
            RunTimeField(v, "heldStacks", [this] { return HeldCount(); });
            v("playerMovement", playerMovement);
            v("lostPayments", lostPayments_);
        }
    }
    void Validate(const FieldReader& reader) const override;

private:
    Routine CO_BringCustomer();
    Routine CO_CheckDistanceToPlayer();

    int32_t lostPayments_ = 0;  // payments that found the grid full
};

}  // namespace bassline
