#pragma once
#include <nlohmann/json_fwd.hpp>

namespace bassline {

class EngineCore;

// The live state as JSON: time, frame, the active scene, and every object (active scene, then
// the persistent set) with its path, active flag, world position and visited fields.
nlohmann::json DumpState(EngineCore& engine);

}  // namespace bassline
