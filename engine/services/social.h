#pragma once
// The social service layer, a local one: start-up always succeeds (unless a test says it
// fails), app activations are counted, and the SDK's own screens covering the game can be
// simulated. Every call-back is delivered on the main thread at the start of a later frame,
// never inside the call that asked for it, as an outside service would.
#include <deque>
#include <functional>

#include "engine/core/engine_core.h"

namespace bassline {

class Social {
public:
    static bool IsInitialized();
    // Starts the service; `onInitComplete` runs once start-up has ended, successful or not.
    // `onHideGame` runs with false when the service's screens cover the game and with true
    // when the game shows again.
    static void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame);
    static void ActivateApp();
    static int activationCount();
    // The service's screens come up (false) or go away (true): a developer's and a test's way
    // to see what the game does then.
    static void SetGameShown(bool shown);
};

class SocialSystem : public EngineSystem {
public:
    bool initialized() const { return initialized_; }
    int activations() const { return activations_; }
    bool failStartUp = false;  // tests: the next start-up fails

    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame);
    void ActivateApp() { ++activations_; }
    void SetGameShown(bool shown);

    void OnPhase(FramePhase phase) override;
    void OnQuit() override { pending_.clear(); }

private:
    bool initialized_ = false;
    int activations_ = 0;
    std::function<void(bool)> onHideGame_;
    std::deque<std::function<void()>> pending_;
};

void AddSocial(EngineCore& engine);

}  // namespace bassline
