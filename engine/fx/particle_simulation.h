#pragma once
// Advances every active particle system once a frame, in the animation phase, on scaled time.
#include <vector>

#include "engine/core/engine_core.h"

namespace bassline {

class ParticleSystem;

class ParticleSimulation final : public EngineSystem {
public:
    void OnPhase(FramePhase phase) override;
    void Add(ParticleSystem* system);
    void Remove(ParticleSystem* system);
    const std::vector<ParticleSystem*>& systems() const { return systems_; }  // for the renderer

private:
    std::vector<ParticleSystem*> systems_;
};

// Adds the particle layer to an engine: the simulation and the ParticleSystem type.
void AddParticles(EngineCore& engine);

}  // namespace bassline
