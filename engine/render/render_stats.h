#pragma once

namespace bassline {

// What the last frame cost the GPU's driver, for the window's report and the bench.
struct RenderStats {
    int drawCalls = 0;
    int meshInstances = 0;  // drawn, after culling
    int culledInstances = 0;  // outside the camera's view, not drawn
    long triangles = 0;   // of meshes, every instance counted
    int uiQuads = 0;
    int pointLights = 0;  // lighting the frame
    double cpuMs = 0;     // spent in the renderer on the calling thread (the driver's work included)
};

}  // namespace bassline
