#pragma once
// Marks the level won: once every unlockable of the scene is unlocked it raises the win event
// (once), which the game manager turns into didWin. A level with no unlockables is never won here.
#include <vector>

#include "engine/core/behaviour.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class Unlockable;

class LevelWinChecker : public Behaviour {
public:
    std::vector<Ref<Unlockable>> unlockables;  // every unlockable of the scene, found on the first frame
    bool hasRaisedWin = false;

    void Start() override;

    bool AllUnlocked() const;

    template <class V>
    void Visit(V& v) {
        if constexpr (kWritesRunTimeFields<V>) {
            v("unlockables", unlockables);
            RunTimeField(v, "unlockedCount", [this] { return UnlockedCount(); });
            v("hasRaisedWin", hasRaisedWin);
        }
    }

private:
    Routine CheckAll();
    int32_t UnlockedCount() const;
};

}  // namespace bassline
