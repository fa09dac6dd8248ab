/*
 * Fills a clip with samples, either by taking a ready buffer or by synthesising them in OnEnable
 * from the clip's fields. OnEnable branches three ways: effects, silence laid out like a club
 * loop, and real club loops. Silence and loops also get a bar length, which AudioSource uses to
 * change music on the beat.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>

#include "engine/audio/club_loop_synth.h"
#include "engine/audio/effect_synth.h"
#include "engine/content/field_reader.h"

namespace bassline {
namespace {
constexpr int kMaxBars = 64;  // a couple of minutes at club tempo; keeps a typo from eating memory
}

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::vector<float> samples, int frequency) {
    auto clip = std::make_unique<AudioClip>();
    clip->generator = ClipGenerator::Silence;
    clip->samples_ = std::move(samples);
    // length() divides by the frequency, so zero or a negative value falls back to the default.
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

// Skips OnEnable, which would synthesise the loop a second time; `made` must match `record` and
// `bars`, as nothing here compares them.
std::unique_ptr<AudioClip> AudioClip::ClubLoop(int32_t record, int bars, ClubLoopSamples made) {
    auto clip = std::make_unique<AudioClip>();
    clip->record = record;
    clip->bars = bars;
    clip->samples_ = std::move(made.samples);
    clip->barSamples_ = made.barSamples;
    clip->name_ = "ClubLoop record " + std::to_string(record);
    return clip;
}

void AudioClip::OnEnable() {
    frequency_ = kDefaultFrequency;
    barSamples_ = 0;
    const std::string generatorName(EnumTableOf(&generator).NameOf(generator));
    name_ = generatorName;
    if (IsEffect(generator)) {
        samples_ = SynthesizeEffect(generator, frequency_);
        return;
    }
    name_ = generatorName + " record " + std::to_string(record);
    if (generator == ClipGenerator::Silence) {
        ClubLoopPattern pattern = ClubLoopForRecord(record);
        if (bpm > 0) pattern.bpm = bpm;
        // 60 / bpm * frequency is the samples in one beat: 22050 at 120 bpm and 44100 Hz. The bar
        // length stays fractional and only the whole length is rounded, so the error does not add
        // up over the bars.
        barSamples_ = kBeatsPerBar * 60.0 / static_cast<double>(pattern.bpm) * frequency_;
        samples_.assign(static_cast<size_t>(std::llround(bars * barSamples_)), 0.0f);
        return;
    }
    ClubLoopSamples made = MakeClubLoop(record, bars, bpm, frequency_);
    samples_ = std::move(made.samples);
    barSamples_ = made.barSamples;
}

void AudioClip::Validate(const FieldReader& reader) const {
    if (IsEffect(generator)) return;  // an effect has a length and a pitch of its own
    // Written as a negated range so that NaN is refused too.
    if (bpm != 0 && !(bpm >= 30 && bpm <= 300))
        reader.Fail("bpm", "must be 0 (the record's own tempo) or between 30 and 300, got " + std::to_string(bpm));
    if (bars < 1 || bars > kMaxBars)
        reader.Fail("bars", "must be between 1 and " + std::to_string(kMaxBars) + ", got " + std::to_string(bars));
}

}  // namespace bassline
