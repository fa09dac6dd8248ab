/*
 * Calls each service layer's own Add function on one engine, so a new layer needs its include and
 * its call here.
 */
#include "engine/runtime/engine_modules.h"

#include "engine/anim/animation_system.h"
#include "engine/audio/audio_module.h"
#include "engine/fx/particle_simulation.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/physics_module.h"
#include "engine/services/analytics.h"
#include "engine/runtime/engine.h"
#include "engine/platform/haptics.h"
#include "engine/store/kept_fields_store.h"
#include "engine/services/social.h"
#include "engine/render/render_data_module.h"
#include "engine/render/render_module.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/user_interface.h"

namespace bassline {

// The renderer that draws frames is not among these: RunGame adds it after its setup callback, and
// only when a window or an off-screen context exists.
void AddEngineModules(Engine& engine) {
    AddHaptics(engine);
    AddPhysics(engine);
    AddNavigation(engine);
    AddTweens(engine);
    AddAnimation(engine);
    AddParticles(engine);
    AddAudio(engine);
    AddRenderData(engine);
    AddRendering(engine);
    AddUserInterface(engine);
    AddKeptFields(engine);
    AddAnalytics(engine);
    AddSocial(engine);
}

}  // namespace bassline
