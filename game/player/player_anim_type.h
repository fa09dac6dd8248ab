#pragma once
// The player's two looks, empty-handed or carrying, stored as a signed 32-bit integer with
// exactly these values.
#include <cstdint>

#include "engine/content/enum_names.h"

namespace bassline {

enum class PlayerAnimType : int32_t { standard = 0, stack = 1 };
BASSLINE_ENUM_NAMES(PlayerAnimType, {"standard", PlayerAnimType::standard}, {"stack", PlayerAnimType::stack})

}  // namespace bassline
