#include "engine/engine_modules.h"

#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_module.h"
#include "engine/platform/haptics.h"
#include "engine/render/render_data_module.h"

namespace bassline {

void AddEngineModules(Engine& engine) {
    AddPhysics(engine);
    AddAudio(engine);
    AddHaptics(engine);
    AddRenderData(engine);
}

}  // namespace bassline
