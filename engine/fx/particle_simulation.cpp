/*
 * Keeps a list of particle systems it does not own and steps each with the frame's delta time.
 * Systems enter and leave the list from their own enable, disable and destruction code.
 */
#include "engine/fx/particle_simulation.h"

#include <algorithm>

#include "engine/content/component_registry.h"
#include "engine/fx/particle_system.h"

namespace bassline {
void ParticleSimulation::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Animation) return;
    const float dt = EngineCore::Get().time().deltaTime;
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Simulate(dt);
}

void ParticleSimulation::Add(ParticleSystem* system) {
    // A second entry would step the system twice a frame.
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void ParticleSimulation::Remove(ParticleSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void AddParticles(EngineCore& engine) {
    // The engine must already hold its ComponentRegistry here.
    ComponentRegistry& registry = *engine.GetSystem<ComponentRegistry>();
    engine.AddSystem<ParticleSimulation>();
    registry.Add<ParticleSystem>("ParticleSystem");
}

}  // namespace bassline
