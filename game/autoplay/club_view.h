#pragma once
// What the autoplay reads of the game at a decision: the player, its tray and money, the
// stations and what they hold, the pads and upgrade points for sale, the customers' orders,
// the troublemakers, the money lying about and the win panel's button. Read only; the game's
// objects are looked at, never changed. Lists follow the scene's own order, so a decision
// depends on the game's state alone.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/carry/order_type.h"
#include "game/growth/upgrade_type.h"
#include "game/ui/tutorial_phase.h"

namespace bassline {

class Bartender;
class CustomerStateManager;
class Money;
class Unlockable;
class Upgradeable;

struct ClubView {
    struct Counter {
        Bartender* bartender = nullptr;
        Vector3 takePoint{0, 0, 0};
        EOrderType kind = EOrderType::empty;
        int32_t stock = 0;
        int32_t price = 0;
    };
    struct Booth {
        Vector3 point{0, 0, 0};
        int32_t held = 0;      // stacks on the grid
        int32_t capacity = 0;  // stacks it holds at most
    };
    struct Deck {
        Vector3 plate{0, 0, 0};
        int32_t onPlate = 0;
        int32_t places = 0;
        bool playing = false;  // a record spins now
        float recordSeconds = 0;
        int32_t recordsPlayed = 0;  // records started so far
    };
    struct Pad {
        Unlockable* unlockable = nullptr;
        Vector3 payPoint{0, 0, 0};
        int32_t cost = 0;  // still to pay
        std::string name;
    };
    struct Upgrade {
        Upgradeable* upgradeable = nullptr;
        Vector3 payPoint{0, 0, 0};
        int32_t cost = 0;  // still to pay for the next level
        int32_t level = 0;
        EUpgradeType type = EUpgradeType::Producer;
        bool forPlayer = false;
        std::string name;
    };
    struct Order {
        CustomerStateManager* customer = nullptr;
        Vector3 at{0, 0, 0};
        EOrderType kind = EOrderType::empty;
        float patience = 0;  // seconds before it gives up
    };
    struct Troublemaker {
        CustomerStateManager* customer = nullptr;
        Vector3 at{0, 0, 0};
        bool catchable = false;    // making trouble, led by nobody
        bool ledByPlayer = false;  // following the player out
    };
    struct Pickup {
        Money* money = nullptr;
        Vector3 at{0, 0, 0};
    };

    bool inLevel = false;  // a level scene with a player to play

    Vector3 player{0, 0, 0};
    int32_t areaMask = -1;
    float speed = 0;
    bool inputEnabled = false;
    bool moving = false;
    std::vector<EOrderType> tray;  // bottom first
    int32_t trayCapacity = 0;
    int32_t money = 0;

    bool tutorialRunning = false;
    ETutorialPhase tutorialPhase = ETutorialPhase::NotStarted;
    EOrderType tutorialDrink = EOrderType::empty;
    std::optional<Vector3> tutorialTable;  // under the arrow of its last leg

    std::vector<Counter> bars;  // the drink counters open now
    std::optional<Counter> records;
    std::optional<Booth> booth;
    std::optional<Deck> deck;
    std::optional<Vector3> trashCan;
    std::optional<Vector3> throwPoint;

    std::vector<Pad> pads;          // for sale now
    std::vector<Upgrade> upgrades;  // taking payments now
    bool danceFloorOpen = false;
    std::vector<Vector3> seats;  // the table seats open now
    int32_t dancersWaiting = 0;  // on the floor, waiting for music

    std::vector<Order> orders;
    std::vector<Troublemaker> troublemakers;
    bool bodyguardOnDuty = false;
    std::vector<Pickup> pickups;  // collectable now

    // The win panel's next-level button, once the panel has settled on screen.
    std::optional<Vector2> nextLevelButton;
    // The welcome-back panel's button, while money earned away waits on it.
    std::optional<Vector2> collectButton;
    // Where a press lands on the joystick, and how far a drag reaches, in screen pixels.
    std::optional<Vector2> joystickPress;
    float joystickReach = 0;
    float cameraYaw = 0;  // degrees

    int32_t TrayCount(EOrderType kind) const;
    bool TrayHoldsDrinks() const;
    bool TrayHoldsRecords() const;
    const Counter* BarOf(EOrderType kind) const;
};

class ActionSpot;
class DJSet;
class TicketMaster;
class TrashCan;
class WorkerStateManager;

// Reads a club. The scene's fixed objects (stations, pads, upgrade points, spots, staff) are
// found once per scene, inactive ones too, and looked at each time; customers and money, which
// come and go, are found afresh.
class ClubReader {
public:
    ClubView Read();
    // A new scene: its fixed objects are found again on the next read.
    void Forget() { cataloged_ = false; }

private:
    void Catalog();

    bool cataloged_ = false;
    std::vector<Ref<Bartender>> counters_;
    std::vector<Ref<Unlockable>> unlockables_;
    std::vector<Ref<Upgradeable>> upgradeables_;
    std::vector<Ref<ActionSpot>> danceSpots_;
    std::vector<Ref<ActionSpot>> seats_;
    std::vector<Ref<WorkerStateManager>> bodyguards_;
    Ref<TicketMaster> booth_;
    Ref<DJSet> deck_;
    Ref<TrashCan> trashCan_;
};

}  // namespace bassline
