#pragma once
// The kinds of item a customer orders and a carrier carries, stored as signed 32-bit integers
// with exactly these values.
#include <cstdint>

#include "engine/content/enum_names.h"

namespace bassline {

// Odd is the record; the even non-zero values are drinks.
enum class EOrderType : int32_t { empty = 0, record = 1, red = 2, green = 4, blue = 6 };
BASSLINE_ENUM_NAMES(EOrderType, {"empty", EOrderType::empty}, {"record", EOrderType::record},
                    {"red", EOrderType::red}, {"green", EOrderType::green}, {"blue", EOrderType::blue})

// Whether two kinds belong to the same family (records or drinks).
inline bool SameItemFamily(EOrderType a, EOrderType b) {
    return static_cast<int32_t>(a) % 2 == static_cast<int32_t>(b) % 2;
}

}  // namespace bassline
