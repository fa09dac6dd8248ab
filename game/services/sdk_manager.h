#pragma once
#include <string>

#include "engine/core/behaviour.h"
#include "engine/services/analytics.h"

namespace bassline {

// Starts the analytics and social services and reports each level's start and end to
// analytics as progression events named after the current level.
class SDKManager : public Behaviour, public ITrackingAuthorizationListener {
public:
    static inline Ref<SDKManager> instance;
    static constexpr const char* BuildVersion = "1.6";

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    void SetEvents(bool enable);
    void SceneStartSDKManager();
    void SceneEndSDKManager();
    void WinSDKManager();
    void FailSDKManager();
    void InitializeAnalyticsSDK();
    // The social service's call-backs. They use no state of an SDK manager, so they stay
    // valid for the whole run even though the manager that asked goes with its scene.
    static void InitCallback();
    static void OnHideGame(bool isGameShown);
    void TestFunction(const std::string& text);

    // "Level_" and the stored current level, at least three digits.
    static std::string ProgressionName();

    void TrackingNotDetermined() override { Analytics::Initialize(); }
    void TrackingRestricted() override { Analytics::Initialize(); }
    void TrackingDenied() override { Analytics::Initialize(); }
    void TrackingAuthorized() override { Analytics::Initialize(); }

    template <class V>
    void Visit(V&) {}
};

}  // namespace bassline
