#pragma once
// What gameplay tells the display and the sounds. Gameplay raises these; the display (game/ui)
// and the sounds (game/sound) hook their listeners up when they are registered, so no gameplay
// folder reaches up to either. Listeners reach the live UIManager or GameSounds, if there is
// one, at the moment of the raise; with none the raise does nothing.
#include <cstdint>

#include "engine/core/event.h"

namespace bassline {

enum class EOrderType : int32_t;    // game/carry/order_type.h
enum class EUpgradeType : int32_t;  // game/growth/upgrade_type.h

class GameplayEvents {
public:
    // For the display.
    static inline Event<int32_t> OnMoneyChanged;                   // the money the player has now
    static inline Event<EOrderType, int32_t> OnTrayCountChanged;  // a kind on the player's tray, +1 or -1
    static inline Event<> OnTrayEmptied;                          // the player's tray thrown away
    static inline Event<bool> OnNoMusicChanged;                   // the "no music" sign, on or off
    static inline Event<EUpgradeType, bool> OnUpgradeBought;      // a station's level (or the player's: true)

    // For the sounds.
    static inline Event<> OnPurchase;        // something bought
    static inline Event<> OnMoneyCollected;  // a money stack picked up
    static inline Event<> OnItemLanded;      // an item landed on the player's tray
};

}  // namespace bassline
