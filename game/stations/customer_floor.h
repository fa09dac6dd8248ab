#pragma once
// What the stations ask of the customers' side: let the next customer in (the ticket booth),
// the pending order a bar has just filled, the music flag (the DJ booth). The customer manager
// answers; the customers' folder, which sits above the stations, points `current` at it when it
// is registered. With no customer manager in play nobody is let in and the music reads as off.
#include "game/carry/order_type.h"

namespace bassline {

class CustomerFloor {
public:
    static inline CustomerFloor* (*current)() = nullptr;
    static CustomerFloor* Current() { return current ? current() : nullptr; }

    virtual ~CustomerFloor() = default;
    virtual void BringCustomer() = 0;
    virtual bool MusicOn() const = 0;
    virtual void SetMusicOn(bool on) = 0;
    // Takes the first pending order of this kind off the list, if there is one.
    virtual void RemovePendingOrder(EOrderType kind) = 0;
};

}  // namespace bassline
