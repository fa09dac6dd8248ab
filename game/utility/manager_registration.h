#pragma once
// The two ways a manager makes itself the one reachable instance of its class.
#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"

namespace bassline {

// Keep-first: registers when no live instance is registered; a later copy stays alive,
// unregistered. Returns whether `self` is now the registered one.
template <class T>
bool RegisterKeepFirst(Ref<T>& slot, T* self) {
    if (slot) return slot.get() == self;
    slot = self;
    return true;
}

// Keep-first-destroy: a later copy destroys its own scene object. Returns false when it did,
// so the caller stops its creation step there.
template <class T>
bool RegisterKeepFirstDestroy(Ref<T>& slot, T* self) {
    if (slot && slot.get() != self) {
        Destroy(self->gameObject());
        return false;
    }
    slot = self;
    return true;
}

}  // namespace bassline
