#pragma once
// Where an unlockable stands, stored as a signed 32-bit integer with exactly these values.
#include <cstdint>

#include "engine/content/enum_names.h"

namespace bassline {

enum class EUnlockType : int32_t { Locked = 0, Unlockable = 1, Unlocked = 2 };
BASSLINE_ENUM_NAMES(EUnlockType, {"Locked", EUnlockType::Locked}, {"Unlockable", EUnlockType::Unlockable},
                    {"Unlocked", EUnlockType::Unlocked})

}  // namespace bassline
