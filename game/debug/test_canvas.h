#pragma once
#include "engine/core/behaviour.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace bassline {

// The developers' frame-rate overlay: the smoothed frame rate and the lowest seen, starting
// three seconds into the scene, and a control that wipes the kept fields and reloads the level.
class TestCanvas : public Behaviour {
public:
    // Texts never show more than this: a frame of almost no time would read as millions.
    static constexpr int MaxShownFps = 9999;

    Ref<Text> fpsText;
    Ref<Text> lowestFpsText;
    bool isFpsActive = false;
    float deltaTime = 0;
    float fps = 0;
    // The controls that call ResetLowest and ClearSaveData; either may be empty.
    Ref<Button> resetLowestButton;
    Ref<Button> clearSaveDataButton;

    void Awake() override;
    void Start() override;
    void Update() override;

    void StartFPS();
    void ResetLowest();
    void ClearSaveData();

    template <class V>
    void Visit(V& v) {
        v("fpsText", fpsText);
        v("lowestFpsText", lowestFpsText);
        v("isFpsActive", isFpsActive);
        v("deltaTime", deltaTime);
        v("fps", fps);
        v("resetLowestButton", resetLowestButton);
        v("clearSaveDataButton", clearSaveDataButton);
    }
};

}  // namespace bassline
