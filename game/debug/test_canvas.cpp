#include "game/debug/test_canvas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/runtime/engine.h"
#include "engine/store/kept_fields_store.h"
#include "game/flow/scene_system.h"

namespace bassline {
namespace {

constexpr const char* kLowestStart = "999";

// Rounds up, but not for the last float's worth above an integer: the smoothed frame time
// settles a few units of its last digit short of a steady frame, which would read one high.
int Shown(float fps) {
    constexpr float tolerance = 0.01f;
    if (!(fps < static_cast<float>(TestCanvas::MaxShownFps))) return TestCanvas::MaxShownFps;  // also NaN
    return std::max(0, static_cast<int>(std::ceil(fps - tolerance)));
}

// The lowest text holds an integer; anything else (a designer's placeholder) reads as none.
bool ReadInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

}  // namespace

void TestCanvas::Awake() {
    RegisterInvokable("StartFPS", [this] { StartFPS(); });
    if (resetLowestButton) resetLowestButton->onClick.AddListener([this] { ResetLowest(); });
    if (clearSaveDataButton) clearSaveDataButton->onClick.AddListener([this] { ClearSaveData(); });
}

void TestCanvas::Start() { Invoke("StartFPS", 3); }

void TestCanvas::Update() {
    if (!isFpsActive) return;
    // Real frame time: a paused game (time scale 0) still draws its frames.
    const float frame = Time::unscaledDeltaTime();
    if (!(frame > 0)) return;
    deltaTime += (frame - deltaTime) * 0.1f;
    fps = 1.0f / deltaTime;
    const int shown = Shown(fps);
    if (fpsText) fpsText->text = std::to_string(shown);
    if (!lowestFpsText) return;
    int lowest = 0;
    if (!ReadInt(lowestFpsText->text, lowest) || fps < static_cast<float>(lowest))
        lowestFpsText->text = std::to_string(shown);
}

void TestCanvas::StartFPS() {
    if (lowestFpsText) lowestFpsText->text = kLowestStart;
    isFpsActive = true;
}

void TestCanvas::ResetLowest() {
    if (lowestFpsText) lowestFpsText->text = kLowestStart;
}

void TestCanvas::ClearSaveData() {
    if (KeptFieldsStore* store = Engine::GetSystem<KeptFieldsStore>()) store->DeleteAll();
    if (SceneSystem* flow = SceneSystem::instance.get())
        flow->LoadLevel();
    else
        Debug::LogWarning("TestCanvas: no SceneSystem here to load the level again");
}

}  // namespace bassline
