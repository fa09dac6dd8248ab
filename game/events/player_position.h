#pragma once
#include "engine/content/data_asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/transform.h"

namespace bassline {

// Publishes the player's transform; empty until the game scene's first frame.
class PlayerPosition : public DataAsset {
public:
    Ref<Transform> playerPosition;
    void OnEnable() override { playerPosition = nullptr; }
};

class PlayerPositionHolder : public Behaviour {
public:
    Ref<PlayerPosition> playerPosition;

    void Start() override {
        if (playerPosition) playerPosition->playerPosition = transform();
    }

    template <class V>
    void Visit(V& v) {
        v("playerPosition", playerPosition);
    }
};

}  // namespace bassline
