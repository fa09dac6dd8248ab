/*
 * Turns gameplay events into effects and music. The handlers are registered once under a
 * process-wide owner and look up the live instance at each event, so they hold no pointer to a
 * scene's object and do nothing while none exists. Effects pass through PlayAtPlayer or PlayAt
 * down to Play, which starts the source and counts it. Records go to the music player, while the
 * "no music" flag fades the street's music in or out and arms the timer that Update counts down to
 * each warning call.
 */
#include "game/sound/game_sounds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/music_player.h"
#include "engine/content/field_reader.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/carry/order_type.h"
#include "game/events/gameplay_events.h"
#include "game/flow/preference_manager.h"
#include "game/growth/unlockable.h"
#include "game/growth/upgradeable.h"
#include "game/utility/manager_registration.h"

namespace bassline {
namespace {

// The street's music as a level opens: the loading screen played it, so it is there at once.
constexpr float kOpeningFade = 0.25f;

GameSounds* Live() { return GameSounds::instance.get(); }

void HearAt(GameSound sound, const Vector3& where) {
    if (GameSounds* sounds = Live()) sounds->PlayAt(sound, where);
}

void HearAtPlayer(GameSound sound) {
    if (GameSounds* sounds = Live()) sounds->PlayAtPlayer(sound);
}

// A pad without a pay point of its own is heard from where the pad itself stands.
Vector3 PayPoint(const Transform* payPoint, const Transform* own) { return (payPoint ? payPoint : own)->position(); }

}  // namespace

void GameSounds::ListenToGameplay() {
    // Only the address matters: it is the key under which the handlers are added and removed, and
    // it stays the same across calls.
    static const int owner = 0;
    using E = GameplayEvents;
    // Clearing this owner's handlers first keeps a second call from doubling every sound. An event
    // added to the list below needs its line here too.
    E::OnItemLanded.RemoveAll(&owner);
    E::OnMoneyCollected.RemoveAll(&owner);
    E::OnPurchase.RemoveAll(&owner);
    E::OnUnlocked.RemoveAll(&owner);
    E::OnUpgraded.RemoveAll(&owner);
    E::OnCustomerPleased.RemoveAll(&owner);
    E::OnCustomerLeftUnhappy.RemoveAll(&owner);
    E::OnVomit.RemoveAll(&owner);
    E::OnTroublemakerCaught.RemoveAll(&owner);
    E::OnTroublemakerThrownOut.RemoveAll(&owner);
    E::OnMusicRunOut.RemoveAll(&owner);
    E::OnRecordStarted.RemoveAll(&owner);
    E::OnTrayCountChanged.RemoveAll(&owner);
    E::OnNoMusicChanged.RemoveAll(&owner);

    E::OnItemLanded.Add(&owner, [] { HearAtPlayer(GameSound::ItemLanded); });
    E::OnMoneyCollected.Add(&owner, [] { HearAtPlayer(GameSound::MoneyCollected); });
    E::OnPurchase.Add(&owner, [] { HearAtPlayer(GameSound::Purchase); });
    E::OnUnlocked.Add(&owner, [](const Unlockable& pad) {
        HearAt(GameSound::Unlock, PayPoint(pad.unlockPosition.get(), pad.transform()));
    });
    E::OnUpgraded.Add(&owner, [](const Upgradeable& pad) {
        HearAt(GameSound::Upgrade, PayPoint(pad.upgradeTransform.get(), pad.transform()));
    });
    E::OnCustomerPleased.Add(&owner, [](bool dancer, Vector3 where) {
        if (!dancer) HearAt(GameSound::OrderServed, where);  // a dancer is pleased by the music, not served
    });
    E::OnCustomerLeftUnhappy.Add(&owner, [](ELossReason, Vector3 where) { HearAt(GameSound::CustomerUnhappy, where); });
    E::OnVomit.Add(&owner, [](Vector3 where) { HearAt(GameSound::Vomit, where); });
    E::OnTroublemakerCaught.Add(&owner, [](bool, Vector3 where) { HearAt(GameSound::TroublemakerCaught, where); });
    E::OnTroublemakerThrownOut.Add(&owner, [](Vector3 where) { HearAt(GameSound::TroublemakerThrownOut, where); });
    E::OnMusicRunOut.Add(&owner, [] {
        if (GameSounds* sounds = Live()) sounds->Play(GameSound::MusicRunOut);  // from the booth, where it stands
    });
    E::OnRecordStarted.Add(&owner, [](int32_t record) {
        if (GameSounds* sounds = Live()) sounds->PlayRecord(record);
    });
    E::OnTrayCountChanged.Add(&owner, [](EOrderType kind, int32_t change) {
        GameSounds* sounds = Live();
        // Only a record arriving on the tray counts; drinks, and records leaving it, start no
        // preparation.
        if (sounds && kind == EOrderType::record && change > 0) sounds->PrepareFirstRecord();
    });
    E::OnNoMusicChanged.Add(&owner, [](bool silent) {
        if (GameSounds* sounds = Live()) sounds->NoMusicChanged(silent);
    });
}

const char* GameSounds::Name(GameSound sound) {
    // The order must follow the GameSound enum, since the value is the index. A name left out
    // would still compile and leave a null pointer at the end.
    static constexpr std::array<const char*, kGameSoundCount> kNames = {
        "itemLanded",         "moneyCollected",        "purchase",    "unlock",        "upgrade",
        "orderServed",        "customerUnhappy",       "vomit",       "troublemakerCaught",
        "troublemakerThrownOut", "musicRunOut",        "noMusicWarning"};
    return kNames[Index(sound)];
}

void GameSounds::Awake() {
    // The ceiling belongs to the whole bus, so it is set only when the registration returns true.
    if (RegisterKeepFirstDestroy(instance, this)) SetBusCeiling(AudioBus::Effects, effectsCeiling);
}

void GameSounds::Start() {
    // A crowd loop that is already playing is left alone, so it neither restarts nor fades in
    // again.
    if (AudioSource* room = ambienceSource.get(); room && room->isActiveAndEnabled() && !room->isPlaying()) {
        room->loop = true;
        room->FadeIn(ambienceFadeIn);
    }
}

void GameSounds::Update() {
    if (!noMusic_ || !source(GameSound::NoMusicWarning)) return;
    nextWarningIn_ -= Time::deltaTime();
    if (nextWarningIn_ > 0) return;
    Play(GameSound::NoMusicWarning);
    // Once only without an interval: the wait then outlasts any night.
    nextWarningIn_ = noMusicWarningInterval > 0 ? nextWarningIn_ + noMusicWarningInterval : std::numeric_limits<float>::max();
}

// The count rises only when the source is really started; a missing or inactive source, or one
// without a clip, leaves it unchanged.
void GameSounds::Play(GameSound sound) {
    AudioSource* out = source(sound);
    if (!out || !out->isActiveAndEnabled() || !out->clip) return;
    out->Play();
    ++counts[Index(sound)];
}

void GameSounds::PlayAt(GameSound sound, const Vector3& where) {
    AudioSource* out = source(sound);
    // The source is moved before it starts, so the effect is heard from the new place from its
    // first moment. A source that isn't spatial stays where it is.
    if (out && out->spatial) out->transform()->SetPosition(where);
    Play(sound);
}

void GameSounds::PlayAtPlayer(GameSound sound) {
    const AudioSource* out = source(sound);
    if (!out) return;
    // Without a player the source's own position is passed on, so it plays from where it stands.
    PlayAt(sound, player ? player->position() : out->transform()->position());
}

void GameSounds::PlayRecord(int32_t index) {
    // Set even when no music player can play the record, because the street's fade and the
    // first-loop preparation depend on it.
    recordsHeard_ = true;
    if (MusicPlayer* deck = musicPlayer.get(); deck && deck->isActiveAndEnabled())
        deck->PlayRecord(LoopForRecord(index));
}

void GameSounds::NoMusicChanged(bool silent) {
    // A repeated signal must stop here, or it would restart the warning delay and the street's
    // fade.
    if (silent == noMusic_) return;
    noMusic_ = silent;
    // The timer is armed before the street's source is checked, so the warning calls come even in
    // a scene without street music.
    nextWarningIn_ = noMusicWarningDelay;
    AudioSource* street = outsideMusicSource.get();
    if (!street || !street->isActiveAndEnabled()) return;
    street->loop = true;
    // Until a record has been heard, silence is the level's opening and the street fades in within
    // 0.25 s; after that a run-out uses the slower designed fade.
    if (silent)
        street->FadeIn(recordsHeard_ ? outsideFadeIn : kOpeningFade);
    else
        street->FadeOut(outsideFadeOut);
}

void GameSounds::PrepareFirstRecord() {
    // The player makes each next record ahead by itself once one has played.
    if (MusicPlayer* deck = musicPlayer.get(); deck && !recordsHeard_) deck->Prepare(LoopForRecord(0));
}

// Level 3's record 2 plays loop 2 + 2 = 4. Negative indices and levels below 1 count as the first,
// and without a preference manager the level is 1.
int32_t GameSounds::LoopForRecord(int32_t index) {
    const PreferenceManager* preferences = PreferenceManager::instance.get();
    const int64_t level = preferences ? preferences->CurrentLevel() : 1;
    const int64_t loop = std::max<int64_t>(index, 0) + std::max<int64_t>(level - 1, 0);
    // The sum is made in 64 bits because a level near the int32 limit plus an index would
    // overflow. Record 5 at level 2147483647 adds up to 2147483651 and wraps to loop 4.
    return static_cast<int32_t>(loop % std::numeric_limits<int32_t>::max());  // the highest level plays on
}

bool GameSounds::MusicMuted() { return IsBusMuted(AudioBus::Music); }
bool GameSounds::EffectsMuted() { return IsBusMuted(AudioBus::Effects); }

void GameSounds::Validate(const FieldReader& reader) const {
    const auto seconds = [&reader](const char* field, float value) {
        // The range test is negated as a whole so that NaN, which fails both comparisons, is
        // rejected too. Zero passes: for the warning interval it means a single call.
        if (!(value >= 0 && value <= 600)) reader.Fail(field, "must be between 0 and 600 seconds, got " + std::to_string(value));
    };
    seconds("ambienceFadeIn", ambienceFadeIn);
    seconds("outsideFadeIn", outsideFadeIn);
    seconds("outsideFadeOut", outsideFadeOut);
    seconds("noMusicWarningDelay", noMusicWarningDelay);
    seconds("noMusicWarningInterval", noMusicWarningInterval);
    if (!(effectsCeiling > 0 && effectsCeiling <= 1))
        reader.Fail("effectsCeiling", "must be above 0 and at most 1, got " + std::to_string(effectsCeiling));
}

}  // namespace bassline
