#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/clip_generator.h"
#include "engine/content/data_asset.h"

namespace bassline {

class FieldReader;
struct ClubLoopSamples;

// PCM float samples in [-1, 1], mono or interleaved stereo. As an asset ("type": "AudioClip") it
// is synthesised when loaded: a club loop (`bars` bars of record `record`'s pattern, at `bpm` or
// the record's own tempo when 0; stereo), silence of that length, the crowd of a full room
// (stereo), or one of the named effects (mono). `lowpass` (Hz, 0 for none) darkens the clip
// steeply above that pitch, as a wall does music heard from the other side.
class AudioClip : public DataAsset {
public:
    static constexpr int kDefaultFrequency = 44100;

    ClipGenerator generator = ClipGenerator::ClubLoop;
    int32_t record = 0;
    float bpm = 0;
    int bars = 4;
    float lowpass = 0;

    // Clips made in code; `samples` interleaved when `channels` is 2.
    static std::unique_ptr<AudioClip> FromSamples(std::vector<float> samples, int frequency = kDefaultFrequency,
                                                  int channels = 1);
    static std::unique_ptr<AudioClip> Generate(ClipGenerator generator);
    static std::unique_ptr<AudioClip> ClubLoop(int32_t record, int bars = 4);
    // A loop made elsewhere (by MakeClubLoop, on a worker thread).
    static std::unique_ptr<AudioClip> ClubLoop(int32_t record, int bars, ClubLoopSamples made);

    const std::vector<float>& samples() const { return samples_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Every sample of every channel; frames() counts the moments, one sample per channel each.
    size_t sampleCount() const { return samples_.size(); }
    size_t frames() const { return samples_.size() / static_cast<size_t>(channels_); }
    float length() const { return static_cast<float>(frames()) / static_cast<float>(frequency_); }
    // Frames per bar of a musical clip (a club loop or its silence), 0 for any other.
    double barSamples() const { return barSamples_; }
    // The asset's name, or what code called it ("ClubLoop record 3", "Vomit").
    const std::string& name() const { return assetName().empty() ? name_ : assetName(); }
    std::string madeName() const override { return name_; }

    void OnEnable() override;

    template <class V>
    void Visit(V& v) {
        v("generator", generator);
        v("record", record);
        v("bpm", bpm);
        v("bars", bars);
        v("lowpass", lowpass);
    }
    void Validate(const FieldReader& reader) const override;

private:
    std::vector<float> samples_;
    int frequency_ = kDefaultFrequency;
    int channels_ = 1;
    double barSamples_ = 0;
    std::string name_;
};

}  // namespace bassline
