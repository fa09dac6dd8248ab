/*
 * Defines the game's shared enumerations, each followed by a table that pairs its values with
 * their names, and two helpers for order kinds. Since the numbers are stored, a new value needs an
 * unused number and the existing ones must keep theirs. The numbering of EOrderType also carries
 * meaning: SameItemFamily tells records from drinks by parity alone, so a new drink must be even
 * and a new record kind odd.
 */
#pragma once
// The game's enumerations, stored as signed 32-bit integers with exactly these values.
#include <cstdint>

#include "engine/content/enum_names.h"

namespace bassline {

// Selects what SceneSystem::SceneLoader does in a scene; with None it loads nothing and raises no
// event.
enum class SceneTypes : int32_t { None = 0, Logo = 1, Loading = 2, Game = 3 };
// The names are listed by hand, here and below, so a new enumerator needs its own entry as well.
BASSLINE_ENUM_NAMES(SceneTypes, {"None", SceneTypes::None}, {"Logo", SceneTypes::Logo},
                    {"Loading", SceneTypes::Loading}, {"Game", SceneTypes::Game})

// Odd is the record; the even non-zero values are drinks.
enum class EOrderType : int32_t { empty = 0, record = 1, red = 2, green = 4, blue = 6 };
BASSLINE_ENUM_NAMES(EOrderType, {"empty", EOrderType::empty}, {"record", EOrderType::record},
                    {"red", EOrderType::red}, {"green", EOrderType::green}, {"blue", EOrderType::blue})

enum class EWorkerType : int32_t { PLAYER = 0, NPC = 1, BODYGUARD = 2 };
BASSLINE_ENUM_NAMES(EWorkerType, {"PLAYER", EWorkerType::PLAYER}, {"NPC", EWorkerType::NPC},
                    {"BODYGUARD", EWorkerType::BODYGUARD})

enum class ECustomerType : int32_t { standard = 0, troublemaker = 1 };
BASSLINE_ENUM_NAMES(ECustomerType, {"standard", ECustomerType::standard}, {"troublemaker", ECustomerType::troublemaker})

enum class EUpgradeType : int32_t { Producer = 0, Worker = 1, DJ = 2 };
BASSLINE_ENUM_NAMES(EUpgradeType, {"Producer", EUpgradeType::Producer}, {"Worker", EUpgradeType::Worker},
                    {"DJ", EUpgradeType::DJ})

enum class EUnlockType : int32_t { Locked = 0, Unlockable = 1, Unlocked = 2 };
BASSLINE_ENUM_NAMES(EUnlockType, {"Locked", EUnlockType::Locked}, {"Unlockable", EUnlockType::Unlockable},
                    {"Unlocked", EUnlockType::Unlocked})

enum class CustomerParticleType : int32_t { vomit = 0, green = 1, blue = 2, red = 3 };
BASSLINE_ENUM_NAMES(CustomerParticleType, {"vomit", CustomerParticleType::vomit},
                    {"green", CustomerParticleType::green}, {"blue", CustomerParticleType::blue},
                    {"red", CustomerParticleType::red})

enum class EMoneyAnimTypes : int32_t { moneyMoveScaleDownDestroy = 0, moneyMove = 1, moneyUpGrab = 2 };
BASSLINE_ENUM_NAMES(EMoneyAnimTypes, {"moneyMoveScaleDownDestroy", EMoneyAnimTypes::moneyMoveScaleDownDestroy},
                    {"moneyMove", EMoneyAnimTypes::moneyMove}, {"moneyUpGrab", EMoneyAnimTypes::moneyUpGrab})

enum class PlayerAnimType : int32_t { standard = 0, stack = 1 };
BASSLINE_ENUM_NAMES(PlayerAnimType, {"standard", PlayerAnimType::standard}, {"stack", PlayerAnimType::stack})

// Whether two kinds belong to the same family (records or drinks).
inline bool SameItemFamily(EOrderType a, EOrderType b) {
    // Compares parity. Red (2) and blue (6) both leave 0, so they match; record (1) and green (4)
    // leave 1 and 0, so they do not. An empty kind is 0 and therefore matches the drinks, so a
    // caller that must tell them apart has to test for empty first.
    return static_cast<int32_t>(a) % 2 == static_cast<int32_t>(b) % 2;
}

// The order effect shown for a drink.
inline CustomerParticleType OrderParticleFor(EOrderType drink) {
    // The colours are mapped by name because the two enumerations number them differently: red is
    // 2 as an order but 3 as a particle, so a cast would not give the right effect.
    switch (drink) {
        case EOrderType::red: return CustomerParticleType::red;
        case EOrderType::green: return CustomerParticleType::green;
        case EOrderType::blue: return CustomerParticleType::blue;
        // Also reached by empty and record, so the caller should pass a drink.
        default: return CustomerParticleType::vomit;
    }
}

}  // namespace bassline
