#pragma once
// What the club sees of a carrier (the player, a hired waiter, a bodyguard): who it is, the
// stack on its tray and the few calls the stations and the customers make on it. The carrier
// itself, with its state machine, is the staff's `WorkerStateManager`; the folders below the
// staff (the player's body, the stations, the customers) know it through this base, so none of
// them reaches up to the staff.
#include <vector>

#include "engine/core/behaviour.h"
#include "game/carry/order_type.h"
#include "game/carry/worker_type.h"

namespace bassline {

class BeverageItem;
class CustomerStateManager;
class NavMeshAgent;

class Carrier : public Behaviour {
public:
    EWorkerType workerType = EWorkerType::PLAYER;
    Ref<BeverageItem> currentBeverage;
    std::vector<Ref<BeverageItem>> stackedBeverages;  // bottom first

    virtual NavMeshAgent* Agent() const = 0;
    // Takes an item onto the tray (the stacking state decides where it goes).
    virtual void AddBeverageToStack(BeverageItem* beverageItem) = 0;
    // Takes the top item off the tray, or returns null when the tray is empty.
    virtual BeverageItem* DropPlakFromStack() = 0;
    virtual bool IsStackFull() const = 0;
    virtual void RemoveAllBeverages() = 0;
    // A customer the player has stood beside hands itself over to be served.
    virtual void SwitchPlayerServeState(Ref<CustomerStateManager> customer) = 0;
};

}  // namespace bassline
