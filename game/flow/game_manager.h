#pragma once
#include "engine/core/behaviour.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

// Holds the small game state and hosts the delayed calls of ZunnUtility.FunctionDelayer.
class GameManager : public Behaviour {
public:
    static inline Ref<GameManager> instance;

    bool isTutorialOver = false;
    bool didWin = false;
    // Set by the tutorial while it walks the player through: the pads and upgrade points take no
    // money meanwhile, so a newcomer's start cannot be spent on what the tutorial never showed.
    bool isTutorialRunning = false;

    // Whether the live game manager says the tutorial runs.
    static bool TutorialRuns() { return instance && instance->isTutorialRunning; }

    void Awake() override;
    void OnDisable() override;
    void Start() override;

    void EventSetter(bool enable);
    void WinGameManager();
    void LoseGameManager();

    template <class V>
    void Visit(V& v) {
        v("isTutorialOver", isTutorialOver);
        v("didWin", didWin);
        if constexpr (kWritesRunTimeFields<V>) v("isTutorialRunning", isTutorialRunning);
    }
};

}  // namespace bassline
