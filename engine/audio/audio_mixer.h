#pragma once
// Sums the playing sources into the device, frame by frame of the game. Playback positions
// advance by the frame's real time whether or not the device wants samples, so a silent run
// keeps the same timing as one with sound.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bassline {

class AudioDevice;
class AudioSource;

class AudioMixer {
public:
    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    size_t sourceCount() const { return sources_.size(); }

    // Advances by `seconds`, rendering into `device` when it takes samples.
    void Advance(double seconds, AudioDevice& device);
    uint64_t framesMixed() const { return framesDone_; }

private:
    void Render(uint64_t frames);
    static void Move(AudioSource& source, uint64_t frames);

    std::vector<AudioSource*> sources_;
    std::vector<float> mix_;
    double elapsed_ = 0;
    uint64_t framesDone_ = 0;
};

}  // namespace bassline
