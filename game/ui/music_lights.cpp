#include "game/ui/music_lights.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/render/point_light.h"
#include "game/stations/dj_set.h"

namespace bassline {

void MusicLights::Awake() {
    brightest_.clear();
    for (const Ref<PointLight>& light : lights) brightest_.push_back(light ? light->intensity : 0.0f);
}

float MusicLights::Beats() const {
    const AudioSource* source = music.get();
    if (!source || !source->isPlaying() || !source->clip) return -1;
    const AudioClip& clip = *source->clip;
    if (!(clip.barSamples() > 0)) return -1;
    const double beatSeconds = clip.barSamples() / 4.0 / clip.frequency();
    return static_cast<float>(std::fmod(static_cast<double>(source->time()) / beatSeconds, 64.0));
}

float MusicLights::Brightness(float beats) const {
    const float into = beats - std::floor(beats);
    const float floor = std::clamp(between, 0.0f, 1.0f);
    return floor + (1 - floor) * std::exp(-std::max(fade, 0.0f) * into);
}

void MusicLights::Update() {
    // The booth's music flag is what the dancers go by; the loop's place gives the beat.
    const bool on = DJSet::IsMusicOn();
    const float beats = on ? Beats() : -1;
    for (size_t i = 0; i < lights.size() && i < brightest_.size(); ++i) {
        PointLight* light = lights[i].get();
        if (!light) continue;
        if (!on) {
            light->intensity = 0;
            continue;
        }
        // Music on but no beat to follow (a loop without bars): steady at the brightest.
        const float offset = i < beatOffsets.size() ? beatOffsets[i] : 0.0f;
        light->intensity = brightest_[i] * (beats < 0 ? 1.0f : Brightness(beats + offset));
    }
}

}  // namespace bassline
