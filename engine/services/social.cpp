/*
 * Start-up and show or hide requests are stored as closures and run in a later Input phase, so a
 * caller's call-back does not run inside the call that asked for it. The static Social functions
 * forward to the engine's SocialSystem.
 */
#include "engine/services/social.h"

namespace bassline {
namespace {
SocialSystem* System() { return EngineCore::GetSystem<SocialSystem>(); }
}  // namespace

void SocialSystem::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) {
    // Takes effect at once, so requests already waiting reach the new handler; an empty one keeps
    // the old.
    if (onHideGame) onHideGame_ = std::move(onHideGame);
    pending_.push_back([this, done = std::move(onInitComplete)] {
        // The call-back runs even when start-up fails, so callers must check IsInitialized.
        if (!failStartUp) initialized_ = true;
        if (done) done();
    });
}

void SocialSystem::SetGameShown(bool shown) {
    pending_.push_back([this, shown] {
        if (onHideGame_) onHideGame_(shown);
    });
}

void SocialSystem::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    // Only what was asked before this frame; call-backs that ask for more wait a frame.
    for (size_t n = pending_.size(); n > 0 && !pending_.empty(); --n) {
        std::function<void()> next = std::move(pending_.front());
        pending_.pop_front();
        next();
    }
}

bool Social::IsInitialized() {
    const SocialSystem* system = System();
    return system && system->initialized();
}

void Social::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) {
    // Without a system onInitComplete is not called.
    if (SocialSystem* system = System()) system->Init(std::move(onInitComplete), std::move(onHideGame));
}

void Social::ActivateApp() {
    if (SocialSystem* system = System()) system->ActivateApp();
}

int Social::activationCount() {
    const SocialSystem* system = System();
    return system ? system->activations() : 0;
}

void Social::SetGameShown(bool shown) {
    if (SocialSystem* system = System()) system->SetGameShown(shown);
}

void AddSocial(EngineCore& engine) { engine.AddSystem<SocialSystem>(); }

}  // namespace bassline
