#pragma once
// The kinds of scene in the build list, stored as signed 32-bit integers with exactly these values.
#include <cstdint>

#include "engine/content/enum_names.h"

namespace bassline {

enum class SceneTypes : int32_t { None = 0, Logo = 1, Loading = 2, Game = 3 };
BASSLINE_ENUM_NAMES(SceneTypes, {"None", SceneTypes::None}, {"Logo", SceneTypes::Logo},
                    {"Loading", SceneTypes::Loading}, {"Game", SceneTypes::Game})

}  // namespace bassline
