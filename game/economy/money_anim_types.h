#pragma once
// How a money stack flies, stored as a signed 32-bit integer with exactly these values.
#include <cstdint>

#include "engine/content/enum_names.h"

namespace bassline {

enum class EMoneyAnimTypes : int32_t { moneyMoveScaleDownDestroy = 0, moneyMove = 1, moneyUpGrab = 2 };
BASSLINE_ENUM_NAMES(EMoneyAnimTypes, {"moneyMoveScaleDownDestroy", EMoneyAnimTypes::moneyMoveScaleDownDestroy},
                    {"moneyMove", EMoneyAnimTypes::moneyMove}, {"moneyUpGrab", EMoneyAnimTypes::moneyUpGrab})

}  // namespace bassline
