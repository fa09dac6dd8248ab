#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_capture.h"
#include "engine/platform/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine_core.h"
#include "engine/core/game_object.h"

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
    if (frames == 0) return;
    const bool render = device.consumesSamples() || capture_;
    float* out = nullptr;
    if (render) {
        mix_.assign(static_cast<size_t>(frames) * AudioDevice::kChannels, 0.0f);
        out = mix_.data();
    }
    for (AudioSource* source : sources_)
        if (source->playing_) Run(*source, frames, out);
    framesDone_ += frames;
    if (!render) return;
    limiter_.Process(mix_.data(), static_cast<size_t>(frames), AudioDevice::kSampleRate);
    if (device.consumesSamples()) device.Submit(mix_.data(), static_cast<size_t>(frames));
    if (capture_) capture_->Write(mix_.data(), static_cast<size_t>(frames));
}

void AudioMixer::Run(AudioSource& source, uint64_t frames, float* out) {
    const bool audible = !source.mute && !IsBusMuted(source.bus) && source.volume > 0;
    const float gain = std::clamp(source.volume, 0.0f, 1.0f);
    uint64_t done = 0;
    while (done < frames && source.playing_) {
        const AudioClip* clip = source.clip.get();
        if (!clip || clip->sampleCount() == 0) {
            source.Stop();  // the clip went away under it
            return;
        }
        const double length = static_cast<double>(clip->sampleCount());
        const double step = static_cast<double>(clip->frequency()) / AudioDevice::kSampleRate;
        const AudioClip* next = source.nextClip_.get();
        const double limit = next ? std::min(source.switchAt_, length) : length;
        const double left = limit - source.position_;
        const uint64_t n = left > 0 ? std::min(static_cast<uint64_t>(std::ceil(left / step)), frames - done) : 0;
        if (out && audible) {
            const std::vector<float>& samples = clip->samples();
            float* o = out + done * AudioDevice::kChannels;
            double at = source.position_;
            for (uint64_t f = 0; f < n; ++f, at += step) {
                const float s = samples[static_cast<size_t>(at)] * gain;
                o[f * 2] += s;
                o[f * 2 + 1] += s;
            }
        }
        source.position_ += static_cast<double>(n) * step;
        done += n;
        if (source.position_ < limit) continue;  // the block ended first
        if (next) {
            const double over = (source.position_ - limit) / step;  // output frames past the bar line
            source.clip = source.nextClip_;
            source.nextClip_ = nullptr;
            source.position_ = over * next->frequency() / AudioDevice::kSampleRate;
            NoteStart(source, done - static_cast<uint64_t>(std::llround(over)));
        } else if (source.loop) {
            source.position_ = std::fmod(source.position_ - length, length);
        } else {
            source.Stop();
        }
    }
}

void AudioMixer::NoteStart(const AudioSource& source, uint64_t offset) {
    AudioStart start;
    if (EngineCore::Exists()) {
        start.time = Time::time();
        start.frame = Time::frameCount();
    }
    start.outputFrame = framesDone_ + offset;
    start.source = source.gameObject()->Path();
    if (const AudioClip* clip = source.clip.get()) start.clip = clip->name();
    start.bus = source.bus;
    starts_.push_back(std::move(start));
    if (starts_.size() > kStartsKept) starts_.pop_front();
    ++startCount_;
}

}  // namespace bassline
