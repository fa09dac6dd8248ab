/*
 * Keeps a listener in the mixer's list while it is enabled. The mixer sets and clears mixer_, so
 * leaving in both OnDisable and the destructor does no harm.
 */
#include "engine/audio/audio_listener.h"

#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/content/field_reader.h"
#include "engine/core/engine_core.h"

namespace bassline {

AudioListener::~AudioListener() {
    if (mixer_) mixer_->RemoveListener(*this);
}

bool AudioListener::IsHeard() const { return mixer_ && mixer_->listener() == this; }

void AudioListener::OnEnable() {
    if (auto* system = EngineCore::GetSystem<AudioSystem>()) system->mixer().AddListener(*this);
}

void AudioListener::OnDisable() {
    if (mixer_) mixer_->RemoveListener(*this);
}

void AudioListener::Validate(const FieldReader& reader) const {
    // TargetGains divides by this angle, so 0 is refused; NaN fails the negated test.
    if (!(fullPanAngle > 0 && fullPanAngle <= 90))
        reader.Fail("fullPanAngle", "must be above 0 and at most 90 degrees, got " + std::to_string(fullPanAngle));
}

}  // namespace bassline
