#pragma once
#include <cstddef>
#include <type_traits>

#include "engine/audio/audio_bus.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace bassline {

class AudioMixer;
class FieldReader;
class FieldWriter;

// Plays a clip through the engine's mixer, into one of its buses. A muted source (or one on a
// muted bus) keeps playing silently, so muting and unmuting music never loses its place.
// Deactivating the object or disabling the source stops it.
//
// Where it is heard: a source leans left or right by `pan`; a `spatial` one is placed instead by
// where its object stands, seen from the listener (audio_listener.h), and falls quieter past
// `minDistance`. A stereo clip keeps its own width and leans the same way. Changes of place,
// volume and muting glide over a few milliseconds, and a sound cut short (stopped, started
// over, its object gone) dies away over a few more: nothing clicks.
class AudioSource : public Behaviour {
public:
    ~AudioSource() override;

    Ref<AudioClip> clip;
    AudioBus bus = AudioBus::Effects;
    bool playOnAwake = false;  // starts playing each time the source becomes active and enabled
    bool loop = false;
    bool mute = false;
    float volume = 1;
    float pan = 0;              // -1 left .. 1 right, for a source that is not spatial
    bool spatial = false;       // placed by its object's position, from the listener
    float minDistance = 12;     // metres: full volume within, quieter with distance past it
    float maxDistance = 40;     // metres: no quieter past this
    float fadeIn = 0;           // seconds each Play takes to rise from silence (0: at once)

    // From the start of the clip; a source that is not active and enabled, or has no clip,
    // logs a warning and stays silent.
    void Play();
    // `next` takes over at the playing clip's next bar line (at its end, for a clip without
    // bars) and plays from its own start, so music changes on the beat. With nothing playing
    // it starts at once, as Play does; the clip already playing goes on, and the one waiting,
    // if any, no longer takes over.
    void PlayAtNextBar(AudioClip* next);
    void Stop();
    // Rises to full volume over `seconds`, from wherever a fade left it; a source that is not
    // playing starts from the clip's start, from silence.
    void FadeIn(float seconds);
    // Falls to silence over `seconds`, then stops (at once for 0 or less).
    void FadeOut(float seconds);
    bool isPlaying() const { return playing_; }
    // Playing, and not fading out to a stop.
    bool isFadingOut() const { return playing_ && stopAtSilence_; }
    // The clip waiting for the next bar line, or null.
    AudioClip* nextClip() const { return playing_ ? nextClip_.get() : nullptr; }
    // Seconds into the clip.
    float time() const;
    // The fade's level now, 0..1.
    float fade() const { return fade_; }

    void OnEnable() override;
    void OnDisable() override;

    template <class V>
    void Visit(V& v) {
        v("clip", clip);
        v("bus", bus);
        v("playOnAwake", playOnAwake);
        v("loop", loop);
        v("mute", mute);
        v("volume", volume);
        v("pan", pan);
        v("spatial", spatial);
        v("minDistance", minDistance);
        v("maxDistance", maxDistance);
        v("fadeIn", fadeIn);
        if constexpr (std::is_same_v<V, FieldWriter>) {  // the state dump only
            v("isPlaying", playing_);
            v.Computed("time", [this] { return time(); });
            v("nextClip", nextClip_);
            v("fadeLevel", fade_);
            v("fadeTarget", fadeTo_);
            v("fadeRate", fadeRate_);
            v("fadingOut", stopAtSilence_);
            v("heardLeft", left_);
            v("heardRight", right_);
        }
    }
    void Validate(const FieldReader& reader) const override;

private:
    friend class AudioMixer;
    // Playing from the start with the fade at `from`, rising at `rate` a second.
    void Begin(float from, float rate);
    // Stops without dying away: the clip ended, or the fade reached silence.
    void Finish();

    bool playing_ = false;
    double position_ = 0;  // in clip frames
    Ref<AudioClip> nextClip_;
    double switchAt_ = 0;  // the position in `clip` where `nextClip_` takes over
    float fade_ = 1;
    float fadeTo_ = 1;
    float fadeRate_ = 0;  // of the fade's level, a second
    bool stopAtSilence_ = false;
    // The gains each side was last mixed at (volume, place and muting; the fade apart), and
    // whether the next block starts from them or, fresh from a start, at its own.
    float left_ = 0, right_ = 0;
    bool fresh_ = true;
    AudioMixer* mixer_ = nullptr;
    size_t slot_ = 0;
};

}  // namespace bassline
