#pragma once
#include "engine/core/behaviour.h"

namespace bassline {

// Developers' shortcuts for the end of a level, for trying levels and for headless scripts: W
// wins, L loses (the display shows the panel for either), N does what the next-level button does
// (level + 1, then the scene end), E what the lose-level button does (the scene end alone, so the
// level loads again), H brings the social service's screens up over the game or takes them away.
class DebugKeys : public Behaviour {
public:
    void Update() override;
    bool socialScreensUp = false;

    static void Win();
    static void Lose();
    static void NextLevel();
    static void EndLevel();
    void ToggleSocialScreens();

    template <class V>
    void Visit(V& v) {
        v("socialScreensUp", socialScreensUp);
    }
};

}  // namespace bassline
