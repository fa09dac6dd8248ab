#include "game/persistence/level_increaser.h"

#include "engine/input/input.h"

namespace bassline {

void LevelIncreaser::Update() {
    // The primary pointer: the mouse button, or the first touch, which the input layer reports
    // as the same button.
    if (Input::GetMouseButtonDown(0) && lp) lp->Increase(5);
}

}  // namespace bassline
