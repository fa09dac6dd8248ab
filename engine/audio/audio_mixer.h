#pragma once
// Sums the playing sources into the device, frame by frame of the game. Playback positions
// advance by the frame's real time whether or not the device wants samples, so a silent run
// keeps the same timing as one with sound. Each source plays into the music or the effects
// bus; a muted bus keeps its sources playing silently. Sources are placed in stereo by their pan
// or, spatial ones, by where they stand seen from the listener. The mixer keeps a record of the
// starts it played, for tests and tools.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/audio/audio_bus.h"
#include "engine/audio/master_limiter.h"
#include "engine/core/math.h"

namespace bassline {

class AudioCapture;
class AudioDevice;
class AudioListener;
class AudioSource;

// One start of a source: by Play, or a clip taking over at a bar line.
struct AudioStart {
    float time = 0;            // game time of the frame it happened in (Time::time())
    int64_t frame = 0;         // that frame's number
    uint64_t outputFrame = 0;  // where its first sample sits in the mixed output and in a recording
                               // (the master limiter's look-ahead included)
    std::string source;        // the path of the source's object
    std::string clip;
    AudioBus bus = AudioBus::Effects;
};

class AudioMixer {
public:
    // The record keeps the latest starts only, so a long run does not grow without end.
    static constexpr size_t kStartsKept = 4096;
    // Frames over which a change of gain glides, and over which a sound cut short dies away.
    static constexpr size_t kGlideFrames = 256;

    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    size_t sourceCount() const { return sources_.size(); }

    // Advances by `seconds`, rendering into `device` when it takes samples or a capture is set.
    void Advance(double seconds, AudioDevice& device);
    uint64_t framesMixed() const { return framesDone_; }

    void SetBusMuted(AudioBus bus, bool muted) { busMuted_[static_cast<size_t>(bus)] = muted; }
    bool IsBusMuted(AudioBus bus) const { return busMuted_[static_cast<size_t>(bus)]; }
    // The level no sample of the bus goes past, however many of its sources sound at once
    // (MasterLimiter::kNoCeiling: none, as a bus starts).
    void SetBusCeiling(AudioBus bus, float ceiling) { limiter_.SetBusCeiling(bus, ceiling); }
    float busCeiling(AudioBus bus) const { return limiter_.busCeiling(bus); }
    const MasterLimiter& limiter() const { return limiter_; }

    // Oldest first. `startCount` counts every start, those no longer kept too.
    const std::deque<AudioStart>& starts() const { return starts_; }
    uint64_t startCount() const { return startCount_; }

    // Receives every frame mixed from now on (null to stop); the caller keeps it alive.
    void SetCapture(AudioCapture* capture) { capture_ = capture; }

    // The listeners in the order they were enabled; the mix is heard through the last.
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);
    const AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.back(); }

private:
    friend class AudioSource;
    // Where the listener stands and which way its right is, taken once a block.
    struct Ears {
        bool present = false;
        Vector3 position{0, 0, 0};
        Vector3 right{1, 0, 0};
        float fullPanAngle = 40;
    };
    // `offset`: frames into the block being mixed (0 outside a mix).
    void NoteStart(const AudioSource& source, uint64_t offset);
    // The gains for each side `source` should be heard at now (volume, place and muting).
    void TargetGains(const AudioSource& source, const Ears& ears, float& left, float& right) const;
    // Moves `source` on by `frames`, adding what it plays into its bus's block when rendering.
    void Run(AudioSource& source, uint64_t frames, bool render, const Ears& ears);
    // A sound cut short: the next few milliseconds of it, fading to nothing, go into the next block.
    void DieAway(const AudioSource& source);

    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::array<std::vector<float>, kAudioBusCount> buses_;  // this block of each bus, interleaved
    std::array<std::vector<float>, kAudioBusCount> tails_;  // added at the start of each bus's next block
    std::vector<float> mix_;
    double elapsed_ = 0;
    uint64_t framesDone_ = 0;
    std::array<bool, kAudioBusCount> busMuted_{};
    MasterLimiter limiter_;
    AudioCapture* capture_ = nullptr;
    std::deque<AudioStart> starts_;
    uint64_t startCount_ = 0;
};

}  // namespace bassline
