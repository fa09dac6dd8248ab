#pragma once
#include <cstddef>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace bassline {

class AudioMixer;
class FieldReader;

// Plays a clip through the engine's mixer. A muted source keeps playing silently, so muting
// and unmuting music never loses its place. Deactivating the object or disabling the source
// stops it.
class AudioSource : public Behaviour {
public:
    ~AudioSource() override;

    Ref<AudioClip> clip;
    bool playOnAwake = false;  // starts playing each time the source becomes active and enabled
    bool loop = false;
    bool mute = false;
    float volume = 1;

    // From the start of the clip; a source that is not active and enabled, or has no clip,
    // logs a warning and stays silent.
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // Seconds into the clip.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;

    template <class V>
    void Visit(V& v) {
        v("clip", clip);
        v("playOnAwake", playOnAwake);
        v("loop", loop);
        v("mute", mute);
        v("volume", volume);
    }
    void Validate(const FieldReader& reader) const override;

private:
    friend class AudioMixer;
    bool playing_ = false;
    double position_ = 0;  // in clip samples
    AudioMixer* mixer_ = nullptr;
    size_t slot_ = 0;
};

}  // namespace bassline
