/*
 * Tracks the shown views in a shared list, whose last live entry steers CameraFollow.
 */
#include "game/player/camera_view.h"

#include <vector>

#include "game/utility/shown_in_order.h"

namespace bassline {

void CameraView::OnEnable() { ShownInOrder<CameraView>::Show(this); }

void CameraView::OnDisable() { ShownInOrder<CameraView>::Hide(this); }

CameraView* CameraView::Current() {
    // Held by reference, so dropping dead entries from the back shortens the shared list itself.
    std::vector<Ref<CameraView>>& shown = ShownInOrder<CameraView>::Items();
    while (!shown.empty() && !shown.back()) shown.pop_back();
    return shown.empty() ? nullptr : shown.back().get();
}

}  // namespace bassline
