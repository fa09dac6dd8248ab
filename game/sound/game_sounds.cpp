/*
 * Turns gameplay events into sound effects and record loops. ListenToGameplay subscribes handlers
 * that look up the live GameSounds at the moment an event is raised, so they are tied to no one
 * object and stay silent while there is none. Effects go through Play to the source at the sound's
 * index; records go through LoopForRecord to the music player. recordsHeard_ links the two record
 * calls: once a record has been played, PrepareFirstRecord has nothing left to do.
 */
#include "game/sound/game_sounds.h"

#include <algorithm>
#include <limits>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/music_player.h"
#include "game/carry/order_type.h"
#include "game/events/gameplay_events.h"
#include "game/flow/preference_manager.h"
#include "game/utility/manager_registration.h"

namespace bassline {
namespace {

void PlayOnLive(GameSound sound) {
    if (GameSounds* sounds = GameSounds::instance.get()) sounds->Play(sound);
}

}  // namespace

void GameSounds::ListenToGameplay() {
    // Only the address matters: it is the key the handlers are added and removed under, so it has
    // to be the same on each call, hence static.
    static const int owner = 0;
    using E = GameplayEvents;
    // Removing first makes a second call replace the handlers instead of doubling them. An event
    // added below needs its line here too, or its sound would start twice after a second call.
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

    E::OnItemLanded.Add(&owner, [] { PlayOnLive(GameSound::ItemLanded); });
    E::OnMoneyCollected.Add(&owner, [] { PlayOnLive(GameSound::MoneyCollected); });
    E::OnPurchase.Add(&owner, [] { PlayOnLive(GameSound::Purchase); });
    E::OnUnlocked.Add(&owner, [](const Unlockable&) { PlayOnLive(GameSound::Unlock); });
    E::OnUpgraded.Add(&owner, [](const Upgradeable&) { PlayOnLive(GameSound::Upgrade); });
    E::OnCustomerPleased.Add(&owner, [](bool dancer) {
        if (!dancer) PlayOnLive(GameSound::OrderServed);  // a dancer is pleased by the music, not served
    });
    E::OnCustomerLeftUnhappy.Add(&owner, [](ELossReason) { PlayOnLive(GameSound::CustomerUnhappy); });
    E::OnVomit.Add(&owner, [] { PlayOnLive(GameSound::Vomit); });
    E::OnTroublemakerCaught.Add(&owner, [](bool) { PlayOnLive(GameSound::TroublemakerCaught); });
    E::OnTroublemakerThrownOut.Add(&owner, [] { PlayOnLive(GameSound::TroublemakerThrownOut); });
    E::OnMusicRunOut.Add(&owner, [] { PlayOnLive(GameSound::MusicRunOut); });
    E::OnRecordStarted.Add(&owner, [](int32_t record) {
        if (GameSounds* sounds = instance.get()) sounds->PlayRecord(record);
    });
    E::OnTrayCountChanged.Add(&owner, [](EOrderType kind, int32_t change) {
        GameSounds* sounds = instance.get();
        // Only a record put onto the tray triggers the preparation; a change of zero or less does
        // not.
        if (sounds && kind == EOrderType::record && change > 0) sounds->PrepareFirstRecord();
    });
}

const char* GameSounds::Name(GameSound sound) {
    // Indexed by the enum value, so the order must follow GameSound: Vomit is 7 and yields
    // "vomit". A name left out would shift the later ones and leave a null at the end.
    static constexpr std::array<const char*, kGameSoundCount> kNames = {
        "itemLanded", "moneyCollected",     "purchase",      "unlock",
        "upgrade",    "orderServed",        "customerUnhappy", "vomit",
        "troublemakerCaught", "troublemakerThrownOut", "musicRunOut"};
    return kNames[Index(sound)];
}

void GameSounds::Awake() { RegisterKeepFirstDestroy(instance, this); }

void GameSounds::Play(GameSound sound) {
    AudioSource* out = source(sound);
    // A request that cannot sound returns before the count, so counts holds effects started, not
    // events raised.
    if (!out || !out->isActiveAndEnabled() || !out->clip) return;
    out->Play();
    ++counts[Index(sound)];
}

void GameSounds::PlayRecord(int32_t index) {
    // Set before the player is looked up, so it holds even when no music player is there, and
    // nothing resets it on this object.
    recordsHeard_ = true;
    if (MusicPlayer* player = musicPlayer.get(); player && player->isActiveAndEnabled())
        player->PlayRecord(LoopForRecord(index));
}

void GameSounds::PrepareFirstRecord() {
    // The player makes each next record ahead by itself once one has played.
    if (MusicPlayer* player = musicPlayer.get(); player && !recordsHeard_) player->Prepare(LoopForRecord(0));
}

int32_t GameSounds::LoopForRecord(int32_t index) {
    const PreferenceManager* preferences = PreferenceManager::instance.get();
    const int64_t level = preferences ? preferences->CurrentLevel() : 1;
    // A negative index or a level below 1 adds nothing. Index 2 of level 3 gives 2 + 2 = 4. The
    // sum is 64 bits wide because two large 32-bit values could overflow.
    const int64_t loop = std::max<int64_t>(index, 0) + std::max<int64_t>(level - 1, 0);
    // Keeps the result between 0 and 2147483646: a sum of 2147483647 wraps round to loop 0.
    return static_cast<int32_t>(loop % std::numeric_limits<int32_t>::max());  // the highest level plays on
}

bool GameSounds::MusicMuted() { return IsBusMuted(AudioBus::Music); }
bool GameSounds::EffectsMuted() { return IsBusMuted(AudioBus::Effects); }

}  // namespace bassline
