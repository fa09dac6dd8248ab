#pragma once
// Who a carrier is, stored as a signed 32-bit integer with exactly these values.
#include <cstdint>

#include "engine/content/enum_names.h"

namespace bassline {

enum class EWorkerType : int32_t { PLAYER = 0, NPC = 1, BODYGUARD = 2 };
BASSLINE_ENUM_NAMES(EWorkerType, {"PLAYER", EWorkerType::PLAYER}, {"NPC", EWorkerType::NPC},
                    {"BODYGUARD", EWorkerType::BODYGUARD})

}  // namespace bassline
