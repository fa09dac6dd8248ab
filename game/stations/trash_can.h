#pragma once
// The trash can: the player who stands still next to it drops everything it carries, and again
// every 5 s while it stays. Walking past drops nothing.
#include "engine/core/behaviour.h"
#include "game/carry/carrier.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class PlayerMovement;

class TrashCan : public Behaviour {
public:
    Ref<PlayerMovement> playerMovement;
    Ref<Carrier> playerWorkerStateManager;  // the carrier on the player's object
    Ref<Transform> model;  // designer-set, optional: the can's look, which gulps on each drop

    void Awake() override;
    void Start() override;

    template <class V>
    void Visit(V& v) {
        v("model", model);
        if constexpr (kWritesRunTimeFields<V>) {
            v("playerMovement", playerMovement);
            v("playerWorkerStateManager", playerWorkerStateManager);
            v("dropCount", dropCount);
        }
    }

    int32_t dropCount = 0;  // times the player's stack went in

private:
    void FindPlayer();
    Routine CheckPlayer();
};

}  // namespace bassline
