#pragma once
// The short effects of the core loop, synthesised at start: an item landing on the tray, money
// collected and a purchase. They play under the club loop (their sources are quieter) through
// the engine's mixer.
#include <memory>

#include "engine/core/behaviour.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class AudioClip;
class AudioSource;

class GameSounds : public Behaviour {
public:
    static inline Ref<GameSounds> instance;

    // Plays the effects gameplay asks for (GameplayEvents) on the live instance; once per
    // process is enough, and calling it again changes nothing.
    static void ListenToGameplay();

    // Designer-set sources, each on an object of its own; the clips are made here.
    Ref<AudioSource> itemLandedSource;
    Ref<AudioSource> moneyCollectedSource;
    Ref<AudioSource> purchaseSource;

    GameSounds();
    ~GameSounds() override;

    void Awake() override;
    void OnDestroy() override;

    void PlayItemLanded();
    void PlayMoneyCollected();
    void PlayPurchase();
    // The sound-effects switch: mutes (true) or unmutes the three sources.
    void SetMuted(bool muted);

    // The times each effect was started (the state dump shows them).
    int32_t itemLandedCount = 0;
    int32_t moneyCollectedCount = 0;
    int32_t purchaseCount = 0;

    template <class V>
    void Visit(V& v) {
        v("itemLandedSource", itemLandedSource);
        v("moneyCollectedSource", moneyCollectedSource);
        v("purchaseSource", purchaseSource);
        if constexpr (kWritesRunTimeFields<V>) {
            v("itemLandedCount", itemLandedCount);
            v("moneyCollectedCount", moneyCollectedCount);
            v("purchaseCount", purchaseCount);
        }
    }

private:
    void Play(AudioSource* source, int32_t& count);

    std::unique_ptr<AudioClip> itemLanded_;
    std::unique_ptr<AudioClip> moneyCollected_;
    std::unique_ptr<AudioClip> purchase_;
};

}  // namespace bassline
