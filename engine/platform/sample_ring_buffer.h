#pragma once
// The hand-off between the main thread (writes each frame's mix) and the audio thread (reads in
// its callback). A mutex guards it; both sides hold it only to copy samples.
#include <cstddef>
#include <mutex>
#include <vector>

namespace bassline {

class SampleRingBuffer {
public:
    explicit SampleRingBuffer(size_t capacitySamples) : data_(capacitySamples) {}

    // When full, the oldest samples go: the output stays close to the game's clock.
    void Write(const float* samples, size_t count);
    // Fills `out` with up to `count` samples and silence after them; returns how many were real.
    size_t Read(float* out, size_t count);
    size_t available() const;

private:
    mutable std::mutex mutex_;
    std::vector<float> data_;
    size_t readAt_ = 0;
    size_t size_ = 0;
};

}  // namespace bassline
