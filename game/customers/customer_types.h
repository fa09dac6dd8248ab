#pragma once
// A customer's type and its order effects, stored as signed 32-bit integers with exactly these
// values.
#include <cstddef>
#include <cstdint>

#include "engine/content/enum_names.h"
#include "game/carry/order_type.h"

namespace bassline {

enum class ECustomerType : int32_t { standard = 0, troublemaker = 1 };
BASSLINE_ENUM_NAMES(ECustomerType, {"standard", ECustomerType::standard}, {"troublemaker", ECustomerType::troublemaker})

// A customer's particle effects, each a slot of the customer template's `particleSystems`, in
// this order: code names the effect it plays, never a position in the list.
enum class CustomerParticle : int32_t { vomit = 0, green, blue, red, dance, displeasure, fright };
BASSLINE_ENUM_NAMES(CustomerParticle, {"vomit", CustomerParticle::vomit}, {"green", CustomerParticle::green},
                    {"blue", CustomerParticle::blue}, {"red", CustomerParticle::red},
                    {"dance", CustomerParticle::dance}, {"displeasure", CustomerParticle::displeasure},
                    {"fright", CustomerParticle::fright})
inline constexpr size_t kCustomerParticleCount = 7;

// The order bubble shown for a drink (the vomit slot, for anything that is not a drink).
inline CustomerParticle OrderParticleFor(EOrderType drink) {
    switch (drink) {
        case EOrderType::red: return CustomerParticle::red;
        case EOrderType::green: return CustomerParticle::green;
        case EOrderType::blue: return CustomerParticle::blue;
        default: return CustomerParticle::vomit;
    }
}

}  // namespace bassline
