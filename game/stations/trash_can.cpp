/*
 * Polls for a player standing still within close range, empties its carrier and plays a short
 * punch on the model if anything was carried. The player and its carrier are looked up in Awake
 * and, if no player was found, again in Start before the polling coroutine begins.
 */
#include "game/stations/trash_can.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/tween/tween.h"
#include "game/player/player_movement.h"
#include "game/utility/constant_container.h"

namespace bassline {
namespace {
constexpr float kAfterDrop = 5.0f;
constexpr float kGulp = 0.25f;
}  // namespace

void TrashCan::Awake() { FindPlayer(); }

void TrashCan::FindPlayer() {
    playerMovement = Scene::FindObjectOfType<PlayerMovement>();
    if (PlayerMovement* movement = playerMovement.get())
        playerWorkerStateManager = movement->gameObject()->GetComponent<Carrier>();
}

void TrashCan::Start() {
    if (!playerMovement) FindPlayer();  // a player listed after the can in its scene is made later
    StartCoroutine(CheckPlayer());
}

Routine TrashCan::CheckPlayer() {
    while (true) {
        // Both references are resolved again on each pass, so no raw pointer is kept across a
        // wait.
        PlayerMovement* movement = playerMovement.get();
        Carrier* carrier = playerWorkerStateManager.get();
        if (movement && carrier && !movement->isMoving &&
            glm::distance(movement->transform()->position(), transform()->position()) < ArrivalDistanceHolder::CLOSE_RANGE) {
            // Read before the carrier is emptied; afterwards the stack could not tell a real drop
            // from empty hands.
            const bool carried = !carrier->stackedBeverages.empty();
            carrier->RemoveAllBeverages();
            ++dropCount;
            if (Transform* look = model.get(); look && carried)
                Tween::PunchScale(look, Vector3(0.25f, -0.15f, 0.25f), kGulp, 4, 0.5f);
            co_await WaitForSeconds(kAfterDrop);
        } else {
            co_await WaitForSeconds(kPollInterval);
        }
    }
}

}  // namespace bassline
