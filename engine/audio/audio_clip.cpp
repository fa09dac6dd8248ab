#include "engine/audio/audio_clip.h"

#include <cmath>

#include "engine/audio/club_loop_synth.h"
#include "engine/content/field_reader.h"

namespace bassline {
namespace {
constexpr int kMaxBars = 64;  // a couple of minutes at club tempo; keeps a typo from eating memory
}

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::vector<float> samples, int frequency) {
    auto clip = std::make_unique<AudioClip>();
    clip->generator = ClipGenerator::Silence;
    clip->samples_ = std::move(samples);
    clip->frequency_ = frequency > 0 ? frequency : kDefaultFrequency;
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::Generate(ClipGenerator generator, float bpm, int bars) {
    auto clip = std::make_unique<AudioClip>();
    clip->generator = generator;
    clip->bpm = bpm;
    clip->bars = bars;
    clip->OnEnable();
    return clip;
}

void AudioClip::OnEnable() {
    frequency_ = kDefaultFrequency;
    const double seconds = bars * 4 * 60.0 / static_cast<double>(bpm);
    switch (generator) {
        case ClipGenerator::Silence:
            samples_.assign(static_cast<size_t>(std::lround(seconds * frequency_)), 0.0f);
            break;
        case ClipGenerator::ClubLoop: samples_ = SynthesizeClubLoop(frequency_, bpm, bars); break;
    }
}

void AudioClip::Validate(const FieldReader& reader) const {
    if (!(bpm >= 30 && bpm <= 300)) reader.Fail("bpm", "must be between 30 and 300, got " + std::to_string(bpm));
    if (bars < 1 || bars > kMaxBars)
        reader.Fail("bars", "must be between 1 and " + std::to_string(kMaxBars) + ", got " + std::to_string(bars));
}

}  // namespace bassline
