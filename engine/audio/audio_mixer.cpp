#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"

namespace bassline {

void AudioMixer::Add(AudioSource& source) {
    if (source.mixer_) return;
    source.mixer_ = this;
    source.slot_ = sources_.size();
    sources_.push_back(&source);
}

void AudioMixer::Remove(AudioSource& source) {
    if (source.mixer_ != this) return;
    AudioSource* last = sources_.back();
    sources_[source.slot_] = last;
    last->slot_ = source.slot_;
    sources_.pop_back();
    source.mixer_ = nullptr;
}

void AudioMixer::Advance(double seconds, AudioDevice& device) {
    // Frames follow the total time, so per-frame rounding never drifts.
    elapsed_ += std::max(seconds, 0.0);
    const auto target = static_cast<uint64_t>(std::llround(elapsed_ * AudioDevice::kSampleRate));
    const uint64_t frames = target > framesDone_ ? target - framesDone_ : 0;
    framesDone_ += frames;
    if (frames == 0) return;
    if (device.consumesSamples()) {
        Render(frames);
        device.Submit(mix_.data(), static_cast<size_t>(frames));
    }
    for (AudioSource* source : sources_)
        if (source->playing_) Move(*source, frames);
}

void AudioMixer::Render(uint64_t frames) {
    mix_.assign(static_cast<size_t>(frames) * AudioDevice::kChannels, 0.0f);
    for (const AudioSource* source : sources_) {
        if (!source->playing_ || source->mute) continue;
        const AudioClip* clip = source->clip.get();
        if (!clip || clip->sampleCount() == 0) continue;
        const std::vector<float>& samples = clip->samples();
        const double step = static_cast<double>(clip->frequency()) / AudioDevice::kSampleRate;
        const double length = static_cast<double>(samples.size());
        const float gain = std::clamp(source->volume, 0.0f, 1.0f);
        double at = source->position_;
        for (uint64_t f = 0; f < frames; ++f) {
            if (at >= length) {
                if (!source->loop) break;
                at = std::fmod(at, length);
            }
            const float s = samples[static_cast<size_t>(at)] * gain;
            mix_[f * 2] += s;
            mix_[f * 2 + 1] += s;
            at += step;
        }
    }
    for (float& s : mix_) s = std::clamp(s, -1.0f, 1.0f);
}

void AudioMixer::Move(AudioSource& source, uint64_t frames) {
    const AudioClip* clip = source.clip.get();
    if (!clip || clip->sampleCount() == 0) {
        source.playing_ = false;  // the clip went away under it
        return;
    }
    const double length = static_cast<double>(clip->sampleCount());
    source.position_ += static_cast<double>(frames) * clip->frequency() / AudioDevice::kSampleRate;
    if (source.position_ < length) return;
    if (source.loop) {
        source.position_ = std::fmod(source.position_, length);
    } else {
        source.playing_ = false;
        source.position_ = 0;
    }
}

}  // namespace bassline
