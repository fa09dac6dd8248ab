/*
 * Holds the play state that AudioMixer::Run moves along: Play resets it, PlayAtNextBar queues a
 * clip with the position where it takes over, and Stop clears it. A source is with the mixer only
 * between OnEnable and OnDisable, and Play needs that, so it must be enabled first.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/content/field_reader.h"
#include "engine/core/debug.h"
#include "engine/core/engine_core.h"
#include "engine/core/game_object.h"

namespace bassline {

AudioSource::~AudioSource() {
    if (mixer_) mixer_->Remove(*this);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled() || !mixer_) {
        Debug::LogWarning("AudioSource on '" + name() + "' cannot play while inactive or disabled");
        return;
    }
    if (!clip) {
        Debug::LogWarning("AudioSource on '" + name() + "' has no clip to play");
        return;
    }
    playing_ = true;
    position_ = 0;
    nextClip_ = nullptr;
    mixer_->NoteStart(*this, 0);
}

void AudioSource::PlayAtNextBar(AudioClip* next) {
    const AudioClip* current = clip.get();
    if (!next || !playing_ || !current || current->sampleCount() == 0) {
        clip = next;
        Play();
        return;
    }
    if (next == current) {  // already playing: it goes on, and nothing takes over
        nextClip_ = nullptr;
        return;
    }
    const double length = static_cast<double>(current->sampleCount());
    const double bar = current->barSamples();
    double at = length;
    if (bar > 0) {
        // Bar lines sit where the loop's own bars were laid out: rounded to whole samples.
        const double nextBar = std::ceil(position_ / bar - 1e-9);
        at = std::min(length, static_cast<double>(std::llround(nextBar * bar)));
    }
    nextClip_ = next;
    switchAt_ = at;
}

void AudioSource::Stop() {
    playing_ = false;
    position_ = 0;
    nextClip_ = nullptr;
}

float AudioSource::time() const {
    const AudioClip* c = clip.get();
    return c ? static_cast<float>(position_ / c->frequency()) : 0.0f;
}

void AudioSource::OnEnable() {
    // Add comes first because Play refuses to start without a mixer.
    if (auto* system = EngineCore::GetSystem<AudioSystem>()) system->mixer().Add(*this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (mixer_) mixer_->Remove(*this);
}

void AudioSource::Validate(const FieldReader& reader) const {
    // The negated form refuses NaN too.
    if (!(volume >= 0 && volume <= 1)) reader.Fail("volume", "must be between 0 and 1, got " + std::to_string(volume));
}

}  // namespace bassline
