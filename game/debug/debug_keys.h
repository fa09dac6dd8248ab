#pragma once
#include "engine/core/behaviour.h"

namespace bassline {

// Developers' shortcuts for the end of a level, until the HUD's panels exist and for headless
// runs: W wins, L loses, N is the next-level button (level + 1, then the scene end), E is the
// lose-level button (the scene end alone), H brings the social service's screens up over the
// game or takes them away again.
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
