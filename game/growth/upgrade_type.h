#pragma once
// What an upgrade point raises, stored as a signed 32-bit integer with exactly these values.
#include <cstdint>

#include "engine/content/enum_names.h"

namespace bassline {

enum class EUpgradeType : int32_t { Producer = 0, Worker = 1, DJ = 2 };
BASSLINE_ENUM_NAMES(EUpgradeType, {"Producer", EUpgradeType::Producer}, {"Worker", EUpgradeType::Worker},
                    {"DJ", EUpgradeType::DJ})

}  // namespace bassline
