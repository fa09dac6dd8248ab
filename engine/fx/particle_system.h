#pragma once
// A small particle emitter: particles leave the object's position in a cone around its up
// axis, at a steady rate and in bursts, for `duration` seconds (again and again when looping).
// Stop ends emission and lets live particles run out; Clear removes them at once.
#include <cstdint>
#include <vector>

#include "engine/content/enum_names.h"
#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/fx/particle.h"

namespace bassline {

enum class SimulationSpace { Local, World };
BASSLINE_ENUM_NAMES(SimulationSpace, {"Local", SimulationSpace::Local}, {"World", SimulationSpace::World})

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int32_t count = 10;
    template <class V>
    void Visit(V& v) {
        v("time", time);
        v("count", count);
    }
};

class ParticleSystem : public Behaviour {
public:
    ~ParticleSystem() override;

    float duration = 1;
    bool looping = true;
    bool playOnAwake = true;  // plays whenever it becomes active
    float startLifetime = 1;
    float startSpeed = 1;
    float startSize = 0.2f;
    float endSize = 0.2f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    float rateOverTime = 10;  // particles a second
    std::vector<ParticleBurst> bursts;
    int32_t maxParticles = 100;
    float gravity = 0;      // units a second squared, downwards
    float coneAngle = 25;   // degrees from the up axis; 180 sends particles every way
    SimulationSpace simulationSpace = SimulationSpace::Local;
    uint32_t randomSeed = 1;

    template <class V>
    void Visit(V& v) {
        v("duration", duration);
        v("looping", looping);
        v("playOnAwake", playOnAwake);
        v("startLifetime", startLifetime);
        v("startSpeed", startSpeed);
        v("startSize", startSize);
        v("endSize", endSize);
        v("startColor", startColor);
        v("endColor", endColor);
        v("rateOverTime", rateOverTime);
        v("bursts", bursts);
        v("maxParticles", maxParticles);
        v("gravity", gravity);
        v("coneAngle", coneAngle);
        v("simulationSpace", simulationSpace);
        v("randomSeed", randomSeed);
    }

    // From the start of a cycle; a system already playing goes on.
    void Play();
    void Stop();   // no new particles; live ones run out
    void Clear();  // removes the live particles
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    Vector3 WorldPosition(const Particle& p) const;

    // One simulation step (the animation phase calls it).
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Emit(int count);
    float NextRandom();  // [0, 1)

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitCarry_ = 0;  // part of a particle owed by the steady rate
    uint32_t randomState_ = 0;
};

}  // namespace bassline
