#pragma once
// The short effects of the core loop, synthesised at start: an item landing on the tray, money
// collected and a purchase. They play under the club loop through the engine's mixer.
#include <memory>

#include "engine/core/behaviour.h"
#include "game/frame/run_time_fields.h"

namespace bassline {

class AudioClip;
class AudioSource;
class FieldReader;

class GameSounds : public Behaviour {
public:
    static inline Ref<GameSounds> instance;

    float volume = 0.45f;  // under the club loop's 0.6

    GameSounds();
    ~GameSounds() override;

    void Awake() override;
    void OnDestroy() override;

    void PlayItemLanded();
    void PlayMoneyCollected();
    void PlayPurchase();

    // The times each effect was started (the state dump shows them).
    int32_t itemLandedCount = 0;
    int32_t moneyCollectedCount = 0;
    int32_t purchaseCount = 0;

    template <class V>
    void Visit(V& v) {
        v("volume", volume);
        if constexpr (kWritesRunTimeFields<V>) {
            v("itemLandedCount", itemLandedCount);
            v("moneyCollectedCount", moneyCollectedCount);
            v("purchaseCount", purchaseCount);
        }
    }
    void Validate(const FieldReader& reader) const override;

private:
    struct Effect {
        std::unique_ptr<AudioClip> clip;
        Ref<AudioSource> source;
    };
    void Play(Effect& effect, int32_t& count);
    Effect MakeEffect(std::unique_ptr<AudioClip> clip);

    Effect itemLanded_;
    Effect moneyCollected_;
    Effect purchase_;
};

}  // namespace bassline
