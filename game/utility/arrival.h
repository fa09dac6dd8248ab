#pragma once
// The walks that end on arrival: a carrier's or a customer's state looks every kPollInterval
// (the first look at once) and goes on once `arrived()` holds:
//
//   co_await UntilArrived([worker] { return Near(*worker, spot, ArrivalDistanceHolder::CLOSE_RANGE); });
//   worker->SwitchState(worker->next);
//
// `onTheWay()` runs after each look that finds it not there yet, before the wait (a customer
// watching its walk, say). Awaited as a nested routine, it runs inside the caller's routine and
// ends with it; it adds no frame of its own.
#include "engine/core/routine.h"
#include "game/utility/constant_container.h"

namespace bassline {

struct NothingOnTheWay {
    void operator()() const {}
};

template <class Arrived, class OnTheWay = NothingOnTheWay>
Routine UntilArrived(Arrived arrived, OnTheWay onTheWay = {}) {
    while (!arrived()) {
        onTheWay();
        co_await WaitForSeconds(kPollInterval);
    }
}

}  // namespace bassline
