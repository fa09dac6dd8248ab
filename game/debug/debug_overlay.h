#pragma once
// The developers' overlay behind a command-line flag: every level scene (scene type Game)
// gets a copy of the template "DebugOverlay" (the frame-rate overlay, its controls and the
// level keys) as it loads, so no level file has to carry it.
#include "engine/runtime/engine.h"

namespace bassline {

class DebugOverlay : public EngineSystem {
public:
    static constexpr const char* TemplateName = "DebugOverlay";
    void OnSceneLoaded(Scene& scene) override;
};

void AddDebugOverlay(Engine& engine);

}  // namespace bassline
