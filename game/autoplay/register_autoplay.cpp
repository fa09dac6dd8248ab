/*
 * Hooks the autoplay's gameplay listeners up at registration and adds nothing to the registry.
 */
#include "game/autoplay/register_autoplay.h"

#include "game/autoplay/autoplay.h"

namespace bassline {

void RegisterAutoplay(ComponentRegistry&) { Autoplay::ListenToGameplay(); }

}  // namespace bassline
