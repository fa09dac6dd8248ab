#pragma once
// The stage's and the dance floor's lights with the music: while a record plays they flash on
// every beat of the loop playing (its bar length tells the tempo) and fall back between beats;
// when the music stops they go dark. Each light keeps the intensity the club gave it as its
// brightest. Only the lights change: nothing of play reads them.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/render/point_light.h"

namespace bassline {

class MusicLights : public Behaviour {
public:
    std::vector<Ref<PointLight>> lights;
    std::vector<float> beatOffsets;  // per light, in beats (0.5: on the off-beat); missing: 0
    Ref<AudioSource> music;          // the club's music source
    float between = 0.3f;            // of the brightest, left just before the next beat
    float fade = 4;                  // how quickly a flash dies away within a beat

    template <class V>
    void Visit(V& v) {
        v("lights", lights);
        v("beatOffsets", beatOffsets);
        v("music", music);
        v("between", between);
        v("fade", fade);
    }

    void Awake() override;
    void Update() override;

    // The share of its brightest a light shows `beats` into the loop (its beat offset added).
    float Brightness(float beats) const;
    // Beats into the loop playing; negative while no loop plays.
    float Beats() const;

private:
    std::vector<float> brightest_;  // by light, as the club placed them
};

}  // namespace bassline
