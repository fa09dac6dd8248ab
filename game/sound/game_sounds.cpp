#include "game/sound/game_sounds.h"

#include <cmath>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "game/events/gameplay_events.h"
#include "game/utility/manager_registration.h"

namespace bassline {

void GameSounds::ListenToGameplay() {
    static const int owner = 0;
    const auto play = [](void (GameSounds::*effect)()) {
        return [effect] {
            if (GameSounds* sounds = instance.get()) (sounds->*effect)();
        };
    };
    for (Event<>* e : {&GameplayEvents::OnPurchase, &GameplayEvents::OnMoneyCollected, &GameplayEvents::OnItemLanded})
        e->RemoveAll(&owner);
    GameplayEvents::OnPurchase.Add(&owner, play(&GameSounds::PlayPurchase));
    GameplayEvents::OnMoneyCollected.Add(&owner, play(&GameSounds::PlayMoneyCollected));
    GameplayEvents::OnItemLanded.Add(&owner, play(&GameSounds::PlayItemLanded));
}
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
    std::vector<float> samples(static_cast<size_t>(length * kRate) + 1, 0.0f);
    for (const Tone& t : tones) {
        const size_t first = static_cast<size_t>(t.start * kRate);
        const size_t count = static_cast<size_t>(t.duration * kRate);
        for (size_t i = 0; i < count && first + i < samples.size(); ++i) {
            const float time = static_cast<float>(i) / kRate;
            const float attack = std::min(1.0f, time / 0.004f);
            const float decay = std::exp(-5.0f * time / t.duration);
            samples[first + i] += t.gain * attack * decay * std::sin(kTau * t.frequency * time);
        }
    }
    for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
    return AudioClip::FromSamples(std::move(samples), kRate);
}

}  // namespace

GameSounds::GameSounds() = default;
GameSounds::~GameSounds() = default;

void GameSounds::Awake() {
    if (!RegisterKeepFirstDestroy(instance, this)) return;
    // A glassy clink, two rising notes for money, and a low-high blip for a purchase.
    itemLanded_ = Synthesise({{0, 0.09f, 1870, 0.5f}, {0, 0.07f, 2630, 0.3f}});
    moneyCollected_ = Synthesise({{0, 0.09f, 988, 0.45f}, {0.07f, 0.16f, 1319, 0.45f}});
    purchase_ = Synthesise({{0, 0.06f, 523, 0.5f}, {0.05f, 0.1f, 784, 0.5f}, {0.05f, 0.1f, 1568, 0.15f}});
    if (itemLandedSource) itemLandedSource->clip = itemLanded_.get();
    if (moneyCollectedSource) moneyCollectedSource->clip = moneyCollected_.get();
    if (purchaseSource) purchaseSource->clip = purchase_.get();
}

void GameSounds::OnDestroy() {
    // The clips go with this behaviour; the sources must not play them any more.
    for (AudioSource* source : {itemLandedSource.get(), moneyCollectedSource.get(), purchaseSource.get()}) {
        if (!source) continue;
        source->Stop();
        source->clip = nullptr;
    }
}

void GameSounds::Play(AudioSource* source, int32_t& count) {
    if (!source || !source->isActiveAndEnabled() || !source->clip) return;
    source->Play();
    ++count;
}

void GameSounds::SetMuted(bool muted) {
    for (AudioSource* source : {itemLandedSource.get(), moneyCollectedSource.get(), purchaseSource.get()})
        if (source) source->mute = muted;
}

void GameSounds::PlayItemLanded() { Play(itemLandedSource.get(), itemLandedCount); }
void GameSounds::PlayMoneyCollected() { Play(moneyCollectedSource.get(), moneyCollectedCount); }
void GameSounds::PlayPurchase() { Play(purchaseSource.get(), purchaseCount); }

}  // namespace bassline
