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
class AudioSource : public Behaviour {
public:
    ~AudioSource() override;

    Ref<AudioClip> clip;
    AudioBus bus = AudioBus::Effects;
    bool playOnAwake = false;  // starts playing each time the source becomes active and enabled
    bool loop = false;
    bool mute = false;
    float volume = 1;

    // From the start of the clip; a source that is not active and enabled, or has no clip,
    // logs a warning and stays silent.
    void Play();
    // `next` takes over at the playing clip's next bar line (at its end, for a clip without
    // bars) and plays from its own start, so music changes on the beat. With nothing playing
    // it starts at once, as Play does; the clip already playing goes on, and the one waiting,
    // if any, no longer takes over.
    void PlayAtNextBar(AudioClip* next);
    void Stop();
    bool isPlaying() const { return playing_; }
    // The clip waiting for the next bar line, or null.
    AudioClip* nextClip() const { return playing_ ? nextClip_.get() : nullptr; }
    // Seconds into the clip.
    float time() const;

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
        if constexpr (std::is_same_v<V, FieldWriter>) v("isPlaying", playing_);  // the state dump only
    }
    void Validate(const FieldReader& reader) const override;

private:
    friend class AudioMixer;
    bool playing_ = false;
    double position_ = 0;  // in clip samples
    Ref<AudioClip> nextClip_;
    double switchAt_ = 0;  // the position in `clip` where `nextClip_` takes over
    AudioMixer* mixer_ = nullptr;
    size_t slot_ = 0;
};

}  // namespace bassline
