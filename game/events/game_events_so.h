#pragma once
// Data-asset event channels: any number of objects can raise or listen through a shared asset.
#include "engine/content/data_asset.h"
#include "engine/core/event.h"

namespace bassline {

class GameEventsSO : public DataAsset {
public:
    Event<> GameEvent;
    void InvokeEvent() {
        if (!GameEvent.empty()) GameEvent.Raise();
    }
};

template <class T>
class BaseGameEventSO : public DataAsset {
public:
    Event<T> GameEvent;
    virtual void InvokeEvent(T t) {
        if (!GameEvent.empty()) GameEvent.Raise(t);
    }
};

}  // namespace bassline
