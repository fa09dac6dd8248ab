#pragma once
// A customer's type and its order effects, stored as signed 32-bit integers with exactly these
// values.
#include <cstdint>

#include "engine/content/enum_names.h"
#include "game/carry/order_type.h"

namespace bassline {

enum class ECustomerType : int32_t { standard = 0, troublemaker = 1 };
BASSLINE_ENUM_NAMES(ECustomerType, {"standard", ECustomerType::standard}, {"troublemaker", ECustomerType::troublemaker})

enum class CustomerParticleType : int32_t { vomit = 0, green = 1, blue = 2, red = 3 };
BASSLINE_ENUM_NAMES(CustomerParticleType, {"vomit", CustomerParticleType::vomit},
                    {"green", CustomerParticleType::green}, {"blue", CustomerParticleType::blue},
                    {"red", CustomerParticleType::red})

// The order effect shown for a drink.
inline CustomerParticleType OrderParticleFor(EOrderType drink) {
    switch (drink) {
        case EOrderType::red: return CustomerParticleType::red;
        case EOrderType::green: return CustomerParticleType::green;
        case EOrderType::blue: return CustomerParticleType::blue;
        default: return CustomerParticleType::vomit;
    }
}

}  // namespace bassline
