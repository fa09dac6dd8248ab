#pragma once
// What the player hears of the game: a short effect for each moment of play a player expects
// to hear, and the club's music, a loop of its own for each record the DJ booth plays. The
// effects play on the mixer's effects bus, the music on its music bus, so the display's two
// switches mute one each. Gameplay raises its events on GameplayEvents; this listens.
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/behaviour.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class AudioSource;
class MusicPlayer;

// The effects, each with a source of its own.
enum class GameSound : int32_t {
    ItemLanded = 0,         // an item landed on the player's tray
    MoneyCollected,         // a money stack picked up
    Purchase,               // an item bought at a counter
    Unlock,                 // a pad paid off
    Upgrade,                // a level bought
    OrderServed,            // a seated customer got the drink it ordered
    CustomerUnhappy,        // a customer left without paying
    Vomit,                  // a troublemaker threw up
    TroublemakerCaught,     // by the player or a bodyguard
    TroublemakerThrownOut,  // led out of the door
    MusicRunOut,            // the last record ended
};
inline constexpr size_t kGameSoundCount = 11;

class GameSounds : public Behaviour {
public:
    static inline Ref<GameSounds> instance;

    // Plays the effects and the music gameplay asks for (GameplayEvents) on the live instance;
    // once per process is enough, and calling it again changes nothing.
    static void ListenToGameplay();

    // Designer-set, each on an object of its own with its clip: "<sound>Source" in the scene.
    std::array<Ref<AudioSource>, kGameSoundCount> sources;
    // Designer-set: plays each record's loop on the club's music source.
    Ref<MusicPlayer> musicPlayer;
    // The times each effect was started (the state dump shows them as "<sound>Count").
    std::array<int32_t, kGameSoundCount> counts{};

    void Awake() override;

    // Starts the effect from its beginning (a repeat cuts the one still ringing).
    void Play(GameSound sound);
    // Record `index` of the level has gone on the deck: its loop takes over at the next bar.
    void PlayRecord(int32_t index);
    // The loop the level's record `index` plays: each level counts on from its own number
    // (level 1 from loop 0, level 2 from loop 1, ...), so no two levels open on the same loop.
    static int32_t LoopForRecord(int32_t index);
    // The player has picked up a record: the level's first loop is made ahead on a worker
    // thread, so its first record does not hold up a frame.
    void PrepareFirstRecord();

    AudioSource* source(GameSound sound) const { return sources[Index(sound)].get(); }
    int32_t count(GameSound sound) const { return counts[Index(sound)]; }
    // The sound's name in the scene's fields: "itemLanded", "musicRunOut", ...
    static const char* Name(GameSound sound);

    template <class V>
    void Visit(V& v) {
        for (size_t i = 0; i < kGameSoundCount; ++i) v(kSourceFields[i], sources[i]);
        v("musicPlayer", musicPlayer);
        if constexpr (kWritesRunTimeFields<V>) {
            for (size_t i = 0; i < kGameSoundCount; ++i) v(kCountFields[i], counts[i]);
            bool musicMuted = MusicMuted();
            bool effectsMuted = EffectsMuted();
            v("musicMuted", musicMuted);
            v("effectsMuted", effectsMuted);
        }
    }

private:
    static size_t Index(GameSound sound) { return static_cast<size_t>(sound); }
    static bool MusicMuted();
    static bool EffectsMuted();

    bool recordsHeard_ = false;

    static constexpr std::array<const char*, kGameSoundCount> kSourceFields = {
        "itemLandedSource",      "moneyCollectedSource",        "purchaseSource",         "unlockSource",
        "upgradeSource",         "orderServedSource",           "customerUnhappySource",  "vomitSource",
        "troublemakerCaughtSource", "troublemakerThrownOutSource", "musicRunOutSource"};
    static constexpr std::array<const char*, kGameSoundCount> kCountFields = {
        "itemLandedCount",      "moneyCollectedCount",        "purchaseCount",         "unlockCount",
        "upgradeCount",         "orderServedCount",           "customerUnhappyCount",  "vomitCount",
        "troublemakerCaughtCount", "troublemakerThrownOutCount", "musicRunOutCount"};
};

}  // namespace bassline
