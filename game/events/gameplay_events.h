#pragma once
// What gameplay tells the display, the sounds and whoever keeps a record of the game. Moments
// that happen somewhere in the club away from the player carry the place (a world position), so
// the sounds are heard from there. Gameplay
// raises these; the display (game/ui), the sounds (game/sound) and the folders above them hook
// their listeners up when they are registered, so no gameplay folder reaches up to any of them.
// Listeners reach the live UIManager or GameSounds, if there is one, at the moment of the raise;
// with none the raise does nothing. Everything is raised on the main thread, at the moment it
// happens in the game, so a listener sees the game's own order.
#include <cstdint>

#include "engine/core/event.h"
#include "engine/core/math.h"

namespace bassline {

enum class EOrderType : int32_t;    // game/carry/order_type.h
enum class EUpgradeType : int32_t;  // game/growth/upgrade_type.h
class Unlockable;                   // game/growth/unlockable.h
class Upgradeable;                  // game/growth/upgradeable.h

// Where credited money came from.
enum class EIncomeSource : int32_t { EntryFee = 0, Drink = 1, DanceTip = 2 };
// Why a customer left without paying for anything.
enum class ELossReason : int32_t { GaveUpWaiting = 0, NoMusic = 1, FledVomit = 2 };

class GameplayEvents {
public:
    // For the display.
    static inline Event<int32_t> OnMoneyChanged;                   // the money the player has now
    static inline Event<EOrderType, int32_t> OnTrayCountChanged;  // a kind on the player's tray, +1 or -1
    static inline Event<> OnTrayEmptied;                          // the player's tray thrown away
    static inline Event<bool> OnNoMusicChanged;                   // the "no music" sign, on or off
    static inline Event<EUpgradeType, bool> OnUpgradeBought;      // a station's level (or the player's: true)

    // For the sounds.
    static inline Event<> OnPurchase;        // an item bought at a counter (a pad paid off is OnUnlocked)
    static inline Event<> OnMoneyCollected;  // a money stack picked up
    static inline Event<> OnItemLanded;      // an item landed on the player's tray

    // What happened in the club, for the sounds and the record of a game.
    static inline Event<EIncomeSource, int32_t> OnIncome;  // money credited, as the balance rose by it
    static inline Event<const Unlockable&> OnUnlocked;     // a pad paid off: its thing is bought
    static inline Event<const Upgradeable&> OnUpgraded;    // a level bought at an upgrade point
    static inline Event<> OnCustomerAdmitted;              // let in by the ticket booth
    static inline Event<> OnPaymentLost;                   // an entry fee dropped: the booth's grid was full
    static inline Event<bool, Vector3> OnCustomerPleased;  // true: a dancer; false: served at a table
    static inline Event<ELossReason, Vector3> OnCustomerLeftUnhappy;
    static inline Event<> OnTroublemakerStarted;           // a troublemaker starts making trouble
    static inline Event<Vector3> OnVomit;
    static inline Event<bool, Vector3> OnTroublemakerCaught;  // true: by the player; false: by a bodyguard
    static inline Event<> OnTroublemakerBrokeFree;
    static inline Event<Vector3> OnTroublemakerThrownOut;
    static inline Event<int32_t> OnRecordStarted;          // the booth's n-th record of the level (0 first)
    static inline Event<> OnMusicRunOut;                   // the last record ended: the club is silent
    static inline Event<> OnTutorialOver;
    static inline Event<int32_t> OnAwayEarningsCollected;  // money earned while the game was closed, credited
};

}  // namespace bassline
