#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/content/data_asset.h"
#include "engine/content/enum_names.h"

namespace bassline {

class FieldReader;

// How a clip asset gets its samples: there are no sound files, clips are made at load.
enum class ClipGenerator { Silence, ClubLoop };
BASSLINE_ENUM_NAMES(ClipGenerator, {"Silence", ClipGenerator::Silence}, {"ClubLoop", ClipGenerator::ClubLoop});

// Mono PCM float samples in [-1, 1]. As an asset ("type": "AudioClip") it is synthesised when
// loaded: `bars` bars of four beats at `bpm`.
class AudioClip : public DataAsset {
public:
    static constexpr int kDefaultFrequency = 44100;

    ClipGenerator generator = ClipGenerator::ClubLoop;
    float bpm = 124;
    int bars = 2;

    // Clips made in code (tests, tools).
    static std::unique_ptr<AudioClip> FromSamples(std::vector<float> samples, int frequency = kDefaultFrequency);
    static std::unique_ptr<AudioClip> Generate(ClipGenerator generator, float bpm, int bars);

    const std::vector<float>& samples() const { return samples_; }
    int frequency() const { return frequency_; }
    size_t sampleCount() const { return samples_.size(); }
    float length() const { return static_cast<float>(samples_.size()) / static_cast<float>(frequency_); }

    void OnEnable() override;

    template <class V>
    void Visit(V& v) {
        v("generator", generator);
        v("bpm", bpm);
        v("bars", bars);
    }
    void Validate(const FieldReader& reader) const override;

private:
    std::vector<float> samples_;
    int frequency_ = kDefaultFrequency;
};

}  // namespace bassline
