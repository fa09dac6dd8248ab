#pragma once
#include <map>

#include "engine/core/engine_core.h"
#include "engine/input/input_script.h"

namespace bassline {

// Plays a script into the input queue: each event in the first frame whose unscaled time has
// reached it, so it becomes that frame's input like a platform event.
class InputScriptPlayer : public EngineSystem {
public:
    explicit InputScriptPlayer(InputScript script) : script_(std::move(script)) {}

    void OnPhase(FramePhase phase) override;
    bool finished() const { return next_ >= script_.events().size(); }

    // Reference-screen pixels to pixels of the actual screen.
    static Vector2 ToScreen(const Vector2& reference);

private:
    InputScript script_;
    size_t next_ = 0;
    std::map<int, Vector2> fingers_;  // where each finger's "up" releases
};

}  // namespace bassline
