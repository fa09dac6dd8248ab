/*
 * Enters the frame types in the component registry by name: the managers, the pooling types, the
 * scene flow, the player position pair, the event channel and a few others. Each line stands
 * alone.
 */
#include "game/frame/register_frame.h"

#include "engine/content/component_registry.h"
#include "game/frame/game_events_so.h"
#include "game/frame/game_manager.h"
#include "game/frame/object_pool.h"
#include "game/frame/player_position.h"
#include "game/frame/pool_manager.h"
#include "game/frame/pool_object.h"
#include "game/frame/preference_manager.h"
#include "game/frame/scene_canvas_manager.h"
#include "game/frame/scene_system.h"
#include "game/frame/shape_shredder.h"
#include "game/frame/spawner_example.h"
#include "game/frame/test_scene_loader.h"

namespace bassline {

// A new type needs both its include above and an Add line here. The name is a literal of its own,
// so it has to be kept in step by hand when a class is renamed.
void RegisterFrame(ComponentRegistry& registry) {
    registry.Add<GameManager>("GameManager");
    registry.Add<PoolManager>("PoolManager");
    registry.Add<ObjectPool>("ObjectPool");
    registry.Add<PoolObject>("PoolObject");
    registry.Add<PreferenceManager>("PreferenceManager");
    registry.Add<SceneSystem>("SceneSystem");
    registry.Add<TestSceneLoader>("TestSceneLoader");
    registry.Add<SceneCanvasManager>("SceneCanvasManager");
    registry.Add<PlayerPositionHolder>("PlayerPositionHolder");
    registry.Add<PlayerPosition>("PlayerPosition");
    registry.Add<GameEventsSO>("GameEventsSO");
    registry.Add<SpawnerExample>("SpawnerExample");
    registry.Add<ShapeShredder>("ShapeShredder");
}

}  // namespace bassline
