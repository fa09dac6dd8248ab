/*
 * Emits, ages and removes the particles of one emitter. While enabled it is listed in the
 * ParticleSimulation, which calls Simulate: that moves live particles, drops expired ones, then
 * works out how many are due and has Emit append them. Play and Stop set only the state Simulate
 * reads, so live particles run on after Stop.
 */
#include "engine/fx/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/transform.h"
#include "engine/fx/particle_simulation.h"

namespace bassline {
namespace {

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

ParticleSystem::~ParticleSystem() {
    // The simulation holds a raw pointer, so it must go before this object does; after OnDisable
    // there is nothing left to remove.
    if (ParticleSimulation* simulation = EngineCore::GetSystem<ParticleSimulation>()) simulation->Remove(this);
}

void ParticleSystem::OnEnable() {
    if (ParticleSimulation* simulation = EngineCore::GetSystem<ParticleSimulation>()) simulation->Add(this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    // An inactive object shows nothing, and it comes back without stale particles.
    Stop();
    Clear();
    if (ParticleSimulation* simulation = EngineCore::GetSystem<ParticleSimulation>()) simulation->Remove(this);
}

void ParticleSystem::Play() {
    // A system that has ended emission but still has live particles gets past this test and starts
    // a new cycle beside them.
    if (playing_ && emitting_) return;
    // Xorshift never leaves zero, so the low bit is forced on: seed 0 gives state 1. A later Play
    // continues the sequence.
    if (randomState_ == 0) randomState_ = randomSeed * 2654435761u | 1u;
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0;
    emitCarry_ = 0;
}

void ParticleSystem::Stop() {
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == SimulationSpace::World ? p.position : transform()->TransformPoint(p.position);
}

float ParticleSystem::NextRandom() {
    // xorshift32: cheap, and the effects of one seed look the same on every run.
    randomState_ ^= randomState_ << 13;
    randomState_ ^= randomState_ >> 17;
    randomState_ ^= randomState_ << 5;
    return static_cast<float>(randomState_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(int count) {
    const float cone = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
    const bool world = simulationSpace == SimulationSpace::World;
    // Local particles start at zero and WorldPosition applies the transform later; world particles
    // take position and rotation now and no longer follow the object.
    const Vector3 origin = world ? transform()->position() : Vector3(0);
    const Quaternion turn = world ? transform()->rotation() : IdentityRotation();
    // Particles over the cap are dropped, not owed to a later frame.
    for (int i = 0; i < count && particles_.size() < static_cast<size_t>(std::max(0, maxParticles)); ++i) {
        // Uniform over the spherical cap of the cone.
        const float cosTheta = 1 - NextRandom() * (1 - std::cos(cone));
        const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
        const float phi = 2 * std::numbers::pi_v<float> * NextRandom();
        const Vector3 direction(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
        Particle p;
        p.position = origin;
        p.velocity = turn * direction * startSpeed;
        // Simulate divides by the lifetime, so it must not be zero.
        p.lifetime = std::max(startLifetime, 1e-3f);
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        const float t = std::min(1.0f, p.age / p.lifetime);
        p.size = startSize + (endSize - startSize) * t;
        p.color = Mix(startColor, endColor, t);
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());

    if (emitting_) {
        // With a zero-length cycle, looping would take steps of zero and never use up the frame.
        const float cycle = std::max(duration, 1e-3f);
        float left = dt;
        while (left > 0 && emitting_) {
            // A frame that crosses the cycle's end is split there: at 0.75 of a 1 second cycle,
            // 0.5 seconds become two steps of 0.25.
            const float step = std::min(left, cycle - cycleTime_);
            const float from = cycleTime_, to = cycleTime_ + step;
            emitCarry_ += rateOverTime * step;
            // The fraction is carried over: at 10 a second, steps of 0.25 emit 2, then 3.
            int count = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(count);
            // A step covers its start but not its end, so a burst on the boundary of two steps
            // fires once; one exactly at the cycle's end fires in the last step.
            for (const ParticleBurst& b : bursts)
                if (b.time >= from && (b.time < to || (to >= cycle && b.time <= cycle && from < cycle)))
                    count += std::max(0, b.count);
            Emit(count);
            cycleTime_ = to;
            left -= step;
            if (cycleTime_ >= cycle) {
                if (looping)
                    cycleTime_ = 0;
                else
                    emitting_ = false;
            }
        }
    }
    // A system that does not loop counts as playing until its last particle dies.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace bassline
