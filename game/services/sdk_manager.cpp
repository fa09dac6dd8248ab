/*
 * Connects the analytics and social services to the game's life cycle. On waking, the manager
 * subscribes to the scene events and starts or re-activates the social service; analytics is set
 * up afterwards, and only from the logo scene. From then on each scene start sends a Start event,
 * and each scene end sends Complete or Fail, chosen by the game manager's didWin. The event name
 * is built from the stored current level at the moment of sending.
 */
#include "game/services/sdk_manager.h"

#include "engine/core/debug.h"
#include "engine/core/string_format.h"
#include "engine/core/time.h"
#include "engine/store/preference_store.h"
#include "engine/services/social.h"
#include "game/events/event_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/preference_manager.h"
#include "game/flow/scene_system.h"
#include "game/utility/manager_registration.h"

namespace bassline {
namespace {

// The tracking-authorisation request exists on iOS only; this build runs elsewhere.
constexpr bool kIsIOS = false;

int CurrentLevel() {
    // The preference manager only wraps the store: without one the store answers the same.
    if (PreferenceManager* preferences = PreferenceManager::instance.get()) return preferences->CurrentLevel();
    // With no level stored yet the answer is 1, which gives the name "Level_001".
    return PlayerPrefs::GetInt("CurrentLevel", 1);
}

}  // namespace

// Level 7 gives "Level_007" and level 1234 gives "Level_1234". The level is read anew on each
// call, so a Start and its Complete share a name only if the stored level stays the same between
// them.
std::string SDKManager::ProgressionName() { return Format("Level_{0:D3}", CurrentLevel()); }

void SDKManager::Awake() {
    RegisterKeepFirst(instance, this);
    SetEvents(true);
    // The service can already be running when a manager wakes; then it is only told that the app
    // is active.
    if (Social::IsInitialized())
        Social::ActivateApp();
    else
        Social::Init(&SDKManager::InitCallback, &SDKManager::OnHideGame);
}

void SDKManager::Start() {
    SceneSystem* flow = SceneSystem::instance.get();
    if (flow && flow->sceneType == SceneTypes::Logo) InitializeAnalyticsSDK();
}

void SDKManager::OnDisable() { SetEvents(false); }

void SDKManager::SetEvents(bool enable) {
    if (enable) {
        EventManager::OnSceneStart.Add(this, &SDKManager::SceneStartSDKManager);
        EventManager::OnSceneEnd.Add(this, &SDKManager::SceneEndSDKManager);
    } else {
        EventManager::OnSceneStart.Remove(this, &SDKManager::SceneStartSDKManager);
        EventManager::OnSceneEnd.Remove(this, &SDKManager::SceneEndSDKManager);
    }
}

void SDKManager::SceneStartSDKManager() {
    const std::string name = ProgressionName();
    Analytics::NewProgressionEvent(ProgressionStatus::Start, name);
    Debug::Log("Event Debug Level Start " + name);
}

// With no game manager alive the level is reported as failed.
void SDKManager::SceneEndSDKManager() {
    GameManager* game = GameManager::instance.get();
    if (game && game->didWin)
        WinSDKManager();
    else
        FailSDKManager();
}

void SDKManager::WinSDKManager() {
    const std::string name = ProgressionName();
    Analytics::NewProgressionEvent(ProgressionStatus::Complete, name);
    Debug::Log("Event Debug Level Win " + name);
}

void SDKManager::FailSDKManager() {
    const std::string name = ProgressionName();
    Analytics::NewProgressionEvent(ProgressionStatus::Fail, name);
    Debug::Log("Event Debug Level Fail " + name);
}

void SDKManager::InitializeAnalyticsSDK() {
    Analytics::SetBuildVersion(BuildVersion);
    Analytics::Initialize();
    Debug::Log("Analytics SDK initialized");
    if (!kIsIOS) Analytics::Initialize();
}

void SDKManager::InitCallback() {
    if (Social::IsInitialized())
        Social::ActivateApp();
    else
        Debug::Log("Failed to Initialize the Social SDK");
}

// Hiding the game sets the time scale to 0, which stops game time; showing it again sets the scale
// to 1, whatever it was before.
void SDKManager::OnHideGame(bool isGameShown) { Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

void SDKManager::TestFunction(const std::string& text) { Debug::Log(text); }

}  // namespace bassline
