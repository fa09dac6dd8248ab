#pragma once
// Particles: a camera-facing quad per live particle of every playing system, one draw. Low:
// round dots with a crisp edge; high: soft dots that also glow (they add to the bloom's mask).
#include <vector>

#include "engine/render/frame_view.h"
#include "engine/render/render_stats.h"
#include "engine/render/shader_program.h"

namespace bassline {

class ParticleSimulation;

class ParticlePass {
public:
    ParticlePass();
    ~ParticlePass();
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;

    void Draw(const ParticleSimulation& simulation, const FrameView& view, RenderStats& stats);

private:
    struct Vertex {
        float x, y, z, u, v, r, g, b, a;
    };
    ShaderProgram low_, high_, count_;
    unsigned vao_ = 0, buffer_ = 0;
    long capacity_ = 0;
    std::vector<Vertex> vertices_;
};

}  // namespace bassline
