/*
 * Turns a clip's settings into PCM samples and the numbers that describe them: rate, channels and
 * bar length. OnEnable does the synthesis for loaded assets and for the factories that pass only
 * settings, while the factories given finished samples fill the fields themselves and skip it. The
 * fields Validate checks are the ones OnEnable reads.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>

#include "engine/audio/club_loop_synth.h"
#include "engine/audio/crowd_synth.h"
#include "engine/audio/effect_synth.h"
#include "engine/audio/synth_kit.h"
#include "engine/content/field_reader.h"

namespace bassline {
namespace {
constexpr int kMaxBars = 64;  // a couple of minutes at club tempo; keeps a typo from eating memory
// The message in Validate spells this number out, so change both together.
constexpr float kLowestLowpass = 40;
}

// Any channel count but 2 becomes mono. Seven stereo samples lose the last one and give 3 frames,
// and a rate of 0 or less falls back to the default, so length() never divides by zero.
std::unique_ptr<AudioClip> AudioClip::FromSamples(std::vector<float> samples, int frequency, int channels) {
    auto clip = std::make_unique<AudioClip>();
    clip->generator = ClipGenerator::Silence;
    clip->channels_ = channels == 2 ? 2 : 1;
    if (clip->channels_ == 2 && samples.size() % 2) samples.pop_back();  // whole frames only
    clip->samples_ = std::move(samples);
    clip->frequency_ = frequency > 0 ? frequency : kDefaultFrequency;
    clip->name_ = "samples";
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::Generate(ClipGenerator generator) {
    auto clip = std::make_unique<AudioClip>();
    clip->generator = generator;
    clip->OnEnable();
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::ClubLoop(int32_t record, int bars) {
    auto clip = std::make_unique<AudioClip>();
    clip->record = record;
    clip->bars = bars;
    clip->OnEnable();
    return clip;
}

// `made` must be interleaved stereo at kDefaultFrequency, since both are assumed here. OnEnable is
// not called, as it would synthesise the loop again over these samples.
std::unique_ptr<AudioClip> AudioClip::ClubLoop(int32_t record, int bars, ClubLoopSamples made) {
    auto clip = std::make_unique<AudioClip>();
    clip->record = record;
    clip->bars = bars;
    clip->samples_ = std::move(made.samples);
    clip->channels_ = 2;
    clip->barSamples_ = made.barSamples;
    clip->name_ = "ClubLoop record " + std::to_string(record);
    return clip;
}

// The derived fields are reset first, so enabling again after a change of generator leaves no
// stale stereo flag or bar length.
void AudioClip::OnEnable() {
    frequency_ = kDefaultFrequency;
    channels_ = 1;
    barSamples_ = 0;
    const std::string generatorName(EnumTableOf(&generator).NameOf(generator));
    name_ = generatorName;
    if (IsEffect(generator)) {
        samples_ = SynthesizeEffect(generator, frequency_);
    } else if (generator == ClipGenerator::Crowd) {
        samples_ = SynthesizeCrowd(frequency_);
        channels_ = 2;
    } else if (generator == ClipGenerator::Silence) {
        name_ = generatorName + " record " + std::to_string(record);
        ClubLoopPattern pattern = ClubLoopForRecord(record);
        if (bpm > 0) pattern.bpm = bpm;
        // Kept fractional: at 128 bpm a beat is 60 / 128 * 44100 = 20671.875 frames. Only the
        // total length is rounded, so the error does not grow with the bars.
        barSamples_ = kBeatsPerBar * 60.0 / static_cast<double>(pattern.bpm) * frequency_;
        samples_.assign(static_cast<size_t>(std::llround(bars * barSamples_)), 0.0f);
        return;
    } else {
        name_ = generatorName + " record " + std::to_string(record);
        ClubLoopSamples made = MakeClubLoop(record, bars, bpm, frequency_);
        samples_ = std::move(made.samples);
        channels_ = 2;
        barSamples_ = made.barSamples;
    }
    if (lowpass > 0) synth::Lowpass(samples_, channels_, lowpass, frequency_, !IsEffect(generator));
}

void AudioClip::Validate(const FieldReader& reader) const {
    // The range tests here are negated so that NaN, which fails every comparison, is reported too.
    // The lowpass comes before the early return because effects and the crowd are filtered as
    // well.
    if (lowpass != 0 && !(lowpass >= kLowestLowpass && lowpass <= 20000))
        reader.Fail("lowpass", "must be 0 (none) or between 40 and 20000 Hz, got " + std::to_string(lowpass));
    if (IsEffect(generator) || generator == ClipGenerator::Crowd) return;  // a length and a pitch of their own
    if (bpm != 0 && !(bpm >= 30 && bpm <= 300))
        reader.Fail("bpm", "must be 0 (the record's own tempo) or between 30 and 300, got " + std::to_string(bpm));
    if (bars < 1 || bars > kMaxBars)
        reader.Fail("bars", "must be between 1 and " + std::to_string(kMaxBars) + ", got " + std::to_string(bars));
}

}  // namespace bassline
