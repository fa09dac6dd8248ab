#pragma once
// What the player hears of the game: a short effect for each moment of play a player expects
// to hear, placed where it happens; the club's music, a loop of its own for each record the DJ
// booth plays; and the room under it all, never silent: the crowd talking, and while the booth
// is out of records the music of the street outside, muffled through the walls, with a call
// now and then for the music to come back. The effects and the crowd play on the mixer's
// effects bus, the music (the street's too) on its music bus, so the display's two switches
// mute one each. Gameplay raises its events on GameplayEvents; this listens.
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class AudioSource;
class MusicPlayer;
class Transform;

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
    NoMusicWarning,         // the booth is silent: the call for records, again and again
};
inline constexpr size_t kGameSoundCount = 12;

class GameSounds : public Behaviour {
public:
    static inline Ref<GameSounds> instance;

    // Plays the effects and the music gameplay asks for (GameplayEvents) on the live instance;
    // once per process is enough, and calling it again changes nothing.
    static void ListenToGameplay();

    // Designer-set, each on an object of its own with its clip: "<sound>Source" in the scene.
    // A spatial source is moved to where its moment happens before it plays.
    std::array<Ref<AudioSource>, kGameSoundCount> sources;
    // Designer-set: plays each record's loop on the club's music source.
    Ref<MusicPlayer> musicPlayer;
    // Where the player's own moments (the tray, money picked up, a purchase) are heard from.
    Ref<Transform> player;
    // The room's crowd, a loop started with the level, and the street's music, a loop heard
    // while the booth is silent.
    Ref<AudioSource> ambienceSource;
    Ref<AudioSource> outsideMusicSource;
    float ambienceFadeIn = 0.5f;      // seconds, as the level opens
    float outsideFadeIn = 1.5f;       // seconds, after a run-out (at the level's start: at once)
    float outsideFadeOut = 0.6f;      // seconds, as a record starts
    float noMusicWarningDelay = 2;    // seconds from the booth falling silent to the first call
    float noMusicWarningInterval = 8; // seconds between calls while it stays silent (0: once)
    // No sample of the effects bus (the effects and the crowd together) goes past this: set
    // under the records' peak, the effects sit under the music however many sound at once.
    float effectsCeiling = 0.45f;
    // The times each effect was started (the state dump shows them as "<sound>Count").
    std::array<int32_t, kGameSoundCount> counts{};

    void Awake() override;
    void Start() override;
    void Update() override;

    // Starts the effect from its beginning (a repeat cuts the one still ringing), where its
    // source stands.
    void Play(GameSound sound);
    // The same, heard from `where` when the source is spatial.
    void PlayAt(GameSound sound, const Vector3& where);
    // The player's own moments, heard from the player.
    void PlayAtPlayer(GameSound sound);
    // Record `index` of the level has gone on the deck: its loop takes over at the next bar.
    void PlayRecord(int32_t index);
    // The "no music" sign went on or off: the street's music and the calls follow it.
    void NoMusicChanged(bool silent);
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
        v("player", player);
        v("ambienceSource", ambienceSource);
        v("outsideMusicSource", outsideMusicSource);
        v("ambienceFadeIn", ambienceFadeIn);
        v("outsideFadeIn", outsideFadeIn);
        v("outsideFadeOut", outsideFadeOut);
        v("noMusicWarningDelay", noMusicWarningDelay);
        v("noMusicWarningInterval", noMusicWarningInterval);
        v("effectsCeiling", effectsCeiling);
        if constexpr (kWritesRunTimeFields<V>) {
            for (size_t i = 0; i < kGameSoundCount; ++i) v(kCountFields[i], counts[i]);
            v("recordsHeard", recordsHeard_);
            v("noMusic", noMusic_);
            v("nextWarningIn", nextWarningIn_);
            RunTimeField(v, "musicMuted", [] { return MusicMuted(); });
            RunTimeField(v, "effectsMuted", [] { return EffectsMuted(); });
        }
    }
    void Validate(const FieldReader& reader) const override;

private:
    static size_t Index(GameSound sound) { return static_cast<size_t>(sound); }
    static bool MusicMuted();
    static bool EffectsMuted();

    bool recordsHeard_ = false;
    bool noMusic_ = false;        // the "no music" sign is on
    float nextWarningIn_ = 0;     // seconds of game time to the next call, while noMusic_

    static constexpr std::array<const char*, kGameSoundCount> kSourceFields = {
        "itemLandedSource",      "moneyCollectedSource",        "purchaseSource",         "unlockSource",
        "upgradeSource",         "orderServedSource",           "customerUnhappySource",  "vomitSource",
        "troublemakerCaughtSource", "troublemakerThrownOutSource", "musicRunOutSource", "noMusicWarningSource"};
    static constexpr std::array<const char*, kGameSoundCount> kCountFields = {
        "itemLandedCount",      "moneyCollectedCount",        "purchaseCount",         "unlockCount",
        "upgradeCount",         "orderServedCount",           "customerUnhappyCount",  "vomitCount",
        "troublemakerCaughtCount", "troublemakerThrownOutCount", "musicRunOutCount", "noMusicWarningCount"};
};

}  // namespace bassline
