/*
 * Polls one unlockable each frame until it leaves the Locked state, then starts the spawner and
 * disables itself.
 */
#include "game/growth/tm_spawner_starter.h"

#include "engine/core/debug.h"
#include "game/customers/customer_manager.h"
#include "game/growth/unlockable.h"

namespace bassline {

void TMSpawnerStarter::Update() {
    if (hasStarted) return;
    const Unlockable* post = bodyguardPost.get();
    CustomerManager* manager = CustomerManager::instance.get();
    // A missing post or manager only delays the start: hasStarted is still false, so the next
    // frame tries again.
    if (!post || !manager || post->attachedUnlockType == EUnlockType::Locked) return;
    hasStarted = true;
    Debug::Log("The bodyguard post is for sale: troublemakers are on their way");
    manager->StartTBSpawner();
    SetEnabled(false);
}

}  // namespace bassline
