/*
 * Builds three effects from sine tones in Awake and gives each its own AudioSource on this object.
 * The public methods pass an effect and its counter to Play, which counts only the starts it
 * really makes. Each Effect owns its clip while the source points at it, so the sources are
 * stopped in OnDestroy before the clips are freed.
 */
#include "game/ui/game_sounds.h"

#include <cmath>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/field_reader.h"
#include "engine/core/game_object.h"
#include "game/frame/manager_registration.h"

namespace bassline {
namespace {

constexpr float kTau = 6.2831853f;
constexpr int kRate = AudioClip::kDefaultFrequency;

struct Tone {
    float start;     // seconds into the effect
    float duration;  // seconds
    float frequency;
    float gain;
};

// Sine partials with a click-free attack and an exponential decay, summed and kept below 1.
std::unique_ptr<AudioClip> Synthesise(const std::vector<Tone>& tones) {
    float length = 0;
    for (const Tone& t : tones) length = std::max(length, t.start + t.duration);
    // The extra sample keeps the buffer from being empty, even with no tones.
    std::vector<float> samples(static_cast<size_t>(length * kRate) + 1, 0.0f);
    for (const Tone& t : tones) {
        const size_t first = static_cast<size_t>(t.start * kRate);
        const size_t count = static_cast<size_t>(t.duration * kRate);
        for (size_t i = 0; i < count && first + i < samples.size(); ++i) {
            const float time = static_cast<float>(i) / kRate;
            const float attack = std::min(1.0f, time / 0.004f);
            // Scaled by the tone's length, so at its end a tone is down to e^-5, about 0.7% of its
            // gain, and stops with hardly a jump.
            const float decay = std::exp(-5.0f * time / t.duration);
            samples[first + i] += t.gain * attack * decay * std::sin(kTau * t.frequency * time);
        }
    }
    // Overlapping tones add up: the clink's two gains could reach 0.8 together, and louder mixes
    // are cut at 1.
    for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
    return AudioClip::FromSamples(std::move(samples), kRate);
}

}  // namespace

// Defined here because destroying the unique_ptr members needs the complete AudioClip type, which
// the header only forward declares.
GameSounds::GameSounds() = default;
GameSounds::~GameSounds() = default;

void GameSounds::Awake() {
    // Where registration is refused no sources are made, and the Play methods then do nothing.
    if (!RegisterKeepFirstDestroy(instance, this)) return;
    // A glassy clink, two rising notes for money, and a low-high blip for a purchase.
    itemLanded_ = MakeEffect(Synthesise({{0, 0.09f, 1870, 0.5f}, {0, 0.07f, 2630, 0.3f}}));
    moneyCollected_ = MakeEffect(Synthesise({{0, 0.09f, 988, 0.45f}, {0.07f, 0.16f, 1319, 0.45f}}));
    purchase_ = MakeEffect(Synthesise({{0, 0.06f, 523, 0.5f}, {0.05f, 0.1f, 784, 0.5f}, {0.05f, 0.1f, 1568, 0.15f}}));
}

void GameSounds::OnDestroy() {
    // The sources live on this object; they stop with it before the clips go.
    for (Effect* effect : {&itemLanded_, &moneyCollected_, &purchase_})
        if (effect->source) effect->source->Stop();
}

GameSounds::Effect GameSounds::MakeEffect(std::unique_ptr<AudioClip> clip) {
    Effect effect;
    AudioSource* source = gameObject()->AddComponent<AudioSource>();
    source->clip = clip.get();
    source->volume = volume;
    // Moving the unique_ptr leaves the clip where it is, so the source's pointer stays valid.
    effect.clip = std::move(clip);
    effect.source = source;
    return effect;
}

void GameSounds::Play(Effect& effect, int32_t& count) {
    if (!effect.source || !effect.source->isActiveAndEnabled()) return;
    effect.source->Play();
    ++count;
}

void GameSounds::PlayItemLanded() { Play(itemLanded_, itemLandedCount); }
void GameSounds::PlayMoneyCollected() { Play(moneyCollected_, moneyCollectedCount); }
void GameSounds::PlayPurchase() { Play(purchase_, purchaseCount); }

void GameSounds::Validate(const FieldReader& reader) const {
    if (!std::isfinite(volume) || volume < 0 || volume > 1) reader.Fail("volume", "must be between 0 and 1");
}

}  // namespace bassline
