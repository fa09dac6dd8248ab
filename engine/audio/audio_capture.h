#pragma once
#include <cstddef>

namespace bassline {

// Takes a copy of every frame the mixer plays (a recording of the run). While one is attached
// the mixer renders the mix even when its device takes no samples.
class AudioCapture {
public:
    virtual ~AudioCapture() = default;
    // `frames` frames of interleaved stereo, called once per engine frame on the main thread.
    virtual void Write(const float* interleaved, size_t frames) = 0;
};

}  // namespace bassline
