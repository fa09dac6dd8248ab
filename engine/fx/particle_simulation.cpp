#include "engine/fx/particle_simulation.h"

#include <algorithm>

#include "engine/content/component_registry.h"
#include "engine/fx/particle_system.h"

namespace bassline {
namespace {
ParticleSimulation* running = nullptr;
}

ParticleSimulation::ParticleSimulation() { running = this; }

ParticleSimulation::~ParticleSimulation() {
    if (running == this) running = nullptr;
}

ParticleSimulation* ParticleSimulation::current() { return running; }

void ParticleSimulation::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Animation) return;
    const float dt = Engine::Get().time().deltaTime;
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Simulate(dt);
}

void ParticleSimulation::Add(ParticleSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void ParticleSimulation::Remove(ParticleSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void AddParticles(Engine& engine) {
    engine.AddSystem<ParticleSimulation>();
    engine.registry().Add<ParticleSystem>("ParticleSystem");
}

}  // namespace bassline
