#pragma once
// Starts the troublemaker spawner once, when the bodyguard post first goes on sale (or at once,
// when a restarted club has it on sale or bought already): troublemakers arrive when the player
// can first hire help against them.
#include "engine/core/behaviour.h"
#include "game/growth/unlockable.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class TMSpawnerStarter : public Behaviour {
public:
    Ref<Unlockable> bodyguardPost;  // designer-set
    bool hasStarted = false;

    void Update() override;

    template <class V>
    void Visit(V& v) {
        v("bodyguardPost", bodyguardPost);
        if constexpr (kWritesRunTimeFields<V>) v("hasStarted", hasStarted);
    }
};

}  // namespace bassline
