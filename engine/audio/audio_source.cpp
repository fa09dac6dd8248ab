/*
 * Holds the playback state of one source; the mixer moves it on block by block. Play and FadeIn
 * start through Begin, and Stop hands the ringing sound to the mixer before Finish clears the
 * state. A source can start only while it is registered with a mixer, between OnEnable and
 * OnDisable.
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

// A fadeIn of 2 starts at level 0 and rises 0.5 a second; 0 starts at full level with no rate.
void AudioSource::Play() { Begin(fadeIn > 0 ? 0.0f : 1.0f, fadeIn > 0 ? 1 / fadeIn : 0.0f); }

void AudioSource::Begin(float from, float rate) {
    if (!isActiveAndEnabled() || !mixer_) {
        Debug::LogWarning("AudioSource on '" + name() + "' cannot play while inactive or disabled");
        return;
    }
    if (!clip) {
        Debug::LogWarning("AudioSource on '" + name() + "' has no clip to play");
        return;
    }
    // Before the resets below, because DieAway reads the old position and fade.
    if (playing_) mixer_->DieAway(*this);  // started over: what rang dies away under the new start
    playing_ = true;
    position_ = 0;
    nextClip_ = nullptr;
    fade_ = from;
    fadeTo_ = 1;
    fadeRate_ = rate;
    stopAtSilence_ = false;
    fresh_ = true;
    mixer_->NoteStart(*this, 0);
}

void AudioSource::PlayAtNextBar(AudioClip* next) {
    const AudioClip* current = clip.get();
    if (!next || !playing_ || !current || current->frames() == 0) {
        clip = next;
        Play();
        return;
    }
    // Also cancels a clip that was waiting, so asking for the current one again undoes an earlier
    // change.
    if (next == current) {  // already playing: it goes on, and nothing takes over
        nextClip_ = nullptr;
        return;
    }
    const double length = static_cast<double>(current->frames());
    const double bar = current->barSamples();
    double at = length;
    if (bar > 0) {
        // Bar lines sit where the loop's own bars were laid out: rounded to whole samples.
        const double nextBar = std::ceil(position_ / bar - 1e-9);
        // With bars of 1000.5 frames and the position at 1200, the next line is bar 2, at 2001.
        // The small amount taken off before rounding up lets a position right on a line, give or
        // take rounding, change there and not a bar later.
        at = std::min(length, static_cast<double>(std::llround(nextBar * bar)));
    }
    nextClip_ = next;
    switchAt_ = at;
}

void AudioSource::Stop() {
    // DieAway needs the position that Finish sets back to 0.
    if (playing_ && mixer_) mixer_->DieAway(*this);
    Finish();
}

void AudioSource::Finish() {
    playing_ = false;
    position_ = 0;
    nextClip_ = nullptr;
    stopAtSilence_ = false;
}

void AudioSource::FadeIn(float seconds) {
    const float rate = seconds > 0 ? 1 / seconds : 0.0f;
    if (!playing_) {
        Begin(rate > 0 ? 0.0f : 1.0f, rate);
        return;
    }
    fadeTo_ = 1;
    // The rate is that of a full rise: from level 0.5, FadeIn(2) is at full after 1 second.
    fadeRate_ = rate;
    // A rate of 0 would never move the level in the mixer, so it jumps here.
    if (rate == 0) fade_ = 1;
    // Calls off a fade-out under way, which would otherwise still be marked to stop the source.
    stopAtSilence_ = false;
}

void AudioSource::FadeOut(float seconds) {
    if (!playing_) return;
    if (seconds <= 0) {
        Stop();
        return;
    }
    fadeTo_ = 0;
    fadeRate_ = 1 / seconds;
    stopAtSilence_ = true;
}

float AudioSource::time() const {
    const AudioClip* c = clip.get();
    return c ? static_cast<float>(position_ / c->frequency()) : 0.0f;
}

void AudioSource::OnEnable() {
    // Added before playing, since Begin refuses a source without a mixer.
    if (auto* system = EngineCore::GetSystem<AudioSystem>()) system->mixer().Add(*this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // Stopped before removal: Remove clears mixer_, and without it the sound would be cut with no
    // tail.
    Stop();
    if (mixer_) mixer_->Remove(*this);
}

// The tests are negated so NaN fails them, and isfinite also turns away infinite distances, which
// would spoil the division in the mixer's TargetGains.
void AudioSource::Validate(const FieldReader& reader) const {
    if (!(volume >= 0 && volume <= 1)) reader.Fail("volume", "must be between 0 and 1, got " + std::to_string(volume));
    if (!(pan >= -1 && pan <= 1)) reader.Fail("pan", "must be between -1 and 1, got " + std::to_string(pan));
    if (!(minDistance > 0 && std::isfinite(minDistance)))
        reader.Fail("minDistance", "must be above 0, got " + std::to_string(minDistance));
    if (!(maxDistance >= minDistance && std::isfinite(maxDistance)))
        reader.Fail("maxDistance", "must be at least minDistance, got " + std::to_string(maxDistance));
    if (!(fadeIn >= 0 && fadeIn <= 60)) reader.Fail("fadeIn", "must be between 0 and 60 seconds, got " + std::to_string(fadeIn));
}

}  // namespace bassline
