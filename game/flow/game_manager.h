#pragma once
#include "engine/core/behaviour.h"

namespace bassline {

// Holds the small game state and hosts the delayed calls of ZunnUtility.FunctionDelayer.
class GameManager : public Behaviour {
public:
    static inline Ref<GameManager> instance;

    bool isTutorialOver = false;
    bool didWin = false;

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
    }
};

}  // namespace bassline
