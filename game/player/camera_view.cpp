#include "game/player/camera_view.h"

#include <algorithm>
#include <vector>

namespace bassline {
namespace {

std::vector<Ref<CameraView>>& Shown() {
    static std::vector<Ref<CameraView>> shown;
    return shown;
}

void Forget(const CameraView* view) {
    auto& shown = Shown();
    shown.erase(std::remove_if(shown.begin(), shown.end(), [view](const Ref<CameraView>& v) { return !v || v.get() == view; }),
                shown.end());
}

}  // namespace

void CameraView::OnEnable() {
    Forget(this);
    Shown().emplace_back(this);
}

void CameraView::OnDisable() { Forget(this); }

CameraView* CameraView::Current() {
    auto& shown = Shown();
    while (!shown.empty() && !shown.back()) shown.pop_back();
    return shown.empty() ? nullptr : shown.back().get();
}

}  // namespace bassline
