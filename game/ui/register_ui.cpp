/*
 * Makes the display's behaviours known to the engine: it first hooks up the classes that react to
 * gameplay events, then adds each component type to the registry under a name. The two halves are
 * independent lists, so a class that listens, such as Moments, has to appear in both.
 */
#include "game/ui/register_ui.h"

#include "engine/audio/audio_source.h"
#include "engine/content/component_registry.h"
#include "engine/render/camera.h"
#include "game/player/camera_follow.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/staff/worker_state_manager.h"
#include "game/growth/unlockable.h"
#include "game/stations/bartender.h"
#include "game/stations/ticket_master.h"
#include "game/ui/description_viewer.h"
#include "game/ui/flight_spin.h"
#include "game/ui/battery_saver_switch.h"
#include "game/ui/graphics_switch.h"
#include "game/ui/guide.h"
#include "game/ui/guide_target.h"
#include "game/ui/hint_card.h"
#include "game/ui/juice.h"
#include "game/ui/level_text_viewer.h"
#include "game/ui/moments.h"
#include "game/ui/music_lights.h"
#include "game/ui/no_music_pulsate.h"
#include "game/ui/reaction_bubble.h"
#include "game/ui/record_pose.h"
#include "game/ui/target_indicator.h"
#include "game/ui/target_object.h"
#include "game/ui/tutorial.h"
#include "game/ui/ui_manager.h"
#include "game/ui/welcome_back.h"
#include "game/ui/world_label.h"

namespace bassline {

void RegisterUi(ComponentRegistry& registry) {
    // These are static calls and need no component to exist yet. The Moments listener, for one,
    // looks up the live instance at each event and does nothing while there is none.
    UIManager::ListenToGameplay();
    Juice::ListenToGameplay();
    Moments::ListenToGameplay();
    // The name is a plain string given beside the type, so renaming a class leaves its registered
    // name as it was; the compiler does not check that the two agree.
    registry.Add<UIManager>("UIManager");
    registry.Add<TargetIndicator>("TargetIndicator");
    registry.Add<TargetObject>("TargetObject");
    registry.Add<ReactionBubble>("ReactionBubble");
    registry.Add<LevelTextViewer>("LevelTextViewer");
    registry.Add<NoMusicPulsate>("NoMusicPulsate");
    registry.Add<DescriptionViewer>("DescriptionViewer");
    registry.Add<Tutorial>("Tutorial");
    registry.Add<WelcomeBack>("WelcomeBack");
    registry.Add<GraphicsSwitch>("GraphicsSwitch");
    registry.Add<BatterySaverSwitch>("BatterySaverSwitch");
    registry.Add<MusicLights>("MusicLights");
    registry.Add<Juice>("Juice");
    registry.Add<FlightSpin>("FlightSpin");
    registry.Add<Guide>("Guide");
    registry.Add<GuideTarget>("GuideTarget");
    registry.Add<HintCard>("HintCard");
    registry.Add<Moments>("Moments");
    registry.Add<WorldLabel>("WorldLabel");
    registry.Add<RecordPose>("RecordPose");
}

}  // namespace bassline
