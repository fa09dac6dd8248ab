/*
 * Runs the DJ booth as coroutines side by side. SearchWorker moves records from the player's tray
 * onto the plate, ConsumePlak plays them one after another from the newest, and two more loops
 * animate the dance floor and a travelling light from the music flag. The first two meet in
 * takenRecord, the records waiting on the plate, while activeRecord is the one on the deck. When
 * the plate is empty, RunOut turns everything silent and starts the arrows that lead the player to
 * a new record. stackPositions has to be laid out before records are taken, because its size is
 * the plate's capacity.
 */
#include "game/stations/dj_set.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/content/field_reader.h"
#include "engine/core/engine_core.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/fx/particle_system.h"
#include "engine/platform/haptics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween.h"
#include "game/carry/beverage_item.h"
#include "game/events/gameplay_events.h"
#include "game/flow/game_manager.h"
#include "game/stations/customer_floor.h"
#include "game/utility/arrival.h"
#include "game/utility/constant_container.h"

namespace bassline {
namespace {
using Names = ConstantContainer::AnimatorStringHolder;
constexpr float kLeadIn = 0.3f;            // from the check that finds a record to its play
constexpr float kPlateJumpHeight = 0.5f;
constexpr float kPlateJumpDuration = 0.2f;
constexpr float kDeckJumpHeight = 1.0f;
constexpr float kDeckJumpDuration = 0.3f;
const Vector3 kSpinAngles(0, 50, 0);
constexpr float kSpinDuration = 0.33f;
constexpr float kFloorBeat = 1.0f;         // the tile groups swap colours once a second
// Seconds for one trip of the light from its start to the ball.
constexpr float kLightTravel = 1.0f;
constexpr int32_t kMaxPlaces = 10000;      // a plate beyond this is a content mistake

bool IsRecord(const Ref<BeverageItem>& item) { return item && item->orderType == EOrderType::record; }
}  // namespace

// Reads the shared flag, not the sound. ConsumePlak raises the flag before its lead-in, so floor
// and light can start before anything is heard; IsMusicPlaying asks the audio source itself.
bool DJSet::IsMusicOn() {
    const CustomerFloor* customers = CustomerFloor::Current();
    return customers && customers->MusicOn();
}

bool DJSet::IsMusicPlaying() const { return music && music->isPlaying(); }

// Does nothing without a customer floor. Records still play then, but IsMusicOn stays false and
// the tiles keep their default material.
void DJSet::SetMusicFlag(bool on) {
    if (CustomerFloor* customers = CustomerFloor::Current()) customers->SetMusicOn(on);
}

void DJSet::Start() {
    for (Carrier* worker : Scene::FindObjectsOfType<Carrier>()) {
        if (worker->workerType != EWorkerType::PLAYER) continue;
        playerWorkerStateManager = worker;  // the last one found, if there are several
        playerTransform = worker->transform();
    }
    stackPositions = GetStackPositions();
    // Without a player no record can arrive, so the hand-over and playing loops are not started;
    // floor and light run regardless.
    if (playerWorkerStateManager) {
        StartCoroutine(SearchWorker());
        StartCoroutine(ConsumePlak());
    }
    StartCoroutine(DanceFloorAnimation());
    StartCoroutine(CO_MovingParticle());
}

// These are world positions, unlike the local slots of a carrier's tray. With a density of 0.1 and
// an offset of 0.2 the places lie 0.2, 0.3 and 0.4 above the plate.
std::vector<Vector3> DJSet::GetStackPositions() const {
    const Vector3 plate = djPlateTransform ? djPlateTransform->position() : transform()->position();
    std::vector<Vector3> places;
    places.reserve(static_cast<size_t>(std::max(stackHeight, 0)));
    for (int32_t i = 0; i < stackHeight; ++i)
        places.push_back(plate + Vector3(0, stackPositionDensity * static_cast<float>(i) + stackOffset, 0));
    return places;
}

void DJSet::SetDJSetStats(int32_t _stackHeight, float _recordDuration, int32_t times) {
    times = std::max(times, 0);
    const int64_t places = static_cast<int64_t>(stackHeight) + static_cast<int64_t>(_stackHeight) * times;
    stackHeight = static_cast<int32_t>(std::clamp<int64_t>(places, 0, kMaxPlaces));
    // Has to follow the new height: TakePlak measures the room on the plate by this list, so
    // without it the added places would stay unused.
    stackPositions = GetStackPositions();
    // The record playing now keeps its time.
    for (int32_t i = 0; i < times; ++i) singleRecordDuration += _recordDuration;
}

// --- hand-over ---------------------------------------------------------------------------

Routine DJSet::SearchWorker() {
    // Each run hands over at most one record and then starts a new one, so a player who stays in
    // range unloads one record per touchDurationToPlace.
    co_await CheckDistance();
    if (!playerWorkerStateManager) co_return;  // the player is gone
    TakePlak();
    co_await WaitForSeconds(touchDurationToPlace);
    StartCoroutine(SearchWorker());
}

Routine DJSet::CheckDistance() {
    // Without a plate there is nowhere to stand, and nothing is handed over.
    co_await UntilArrived([this] {
        // A vanished player ends the wait too; otherwise SearchWorker would never reach the check
        // that stops it.
        return !playerTransform || (djPlateTransform && glm::distance(playerTransform->position(), djPlateTransform->position()) <
                                                            ArrivalDistanceHolder::MID_RANGE);
    });
}

void DJSet::TakePlak() {
    Carrier* player = playerWorkerStateManager.get();
    if (!player || takenRecord.size() >= stackPositions.size()) return;  // the plate is full
    // The bottom item speaks for the whole tray, while DropPlakFromStack takes the top one
    // whatever its kind. This relies on a tray not mixing records with drinks.
    if (player->stackedBeverages.empty() || !IsRecord(player->stackedBeverages.front())) return;
    BeverageItem* record = player->DropPlakFromStack();
    if (!record) return;
    // From here on the record is the booth's: it lies on the plate until it plays.
    record->transform()->SetParent(djPlateTransform.get(), true);
    // The count before the record is added is also the index of its place: the first goes to place
    // 0, the third to place 2. Adding it to the list earlier would shift it one place up.
    Tween::Jump(record->transform(), stackPositions[takenRecord.size()], kPlateJumpHeight, 1, kPlateJumpDuration);
    takenRecord.emplace_back(record->gameObject());
}

// --- playing -----------------------------------------------------------------------------

Routine DJSet::ConsumePlak() {
    // One pass either plays one record to its end or, with an empty plate, waits one poll interval
    // and looks again.
    while (true) {
        // Cleared before the plate is looked at, so that during a silence activeRecord is empty
        // and ArrowSequence can wait for it to be filled.
        if (activeRecord) {
            Destroy(activeRecord.get());
            activeRecord = nullptr;  // played out: no record is on the deck any more
        }
        // A record destroyed elsewhere leaves an empty Ref, which would take up a place and make
        // the plate look stocked.
        std::erase_if(takenRecord, [](const Ref<GameObject>& record) { return !record; });
        if (takenRecord.empty()) {
            // Guards against running out again at each poll of the same silence.
            if (!isMusicStopped) RunOut();
            co_await WaitForSeconds(kPollInterval);
            continue;
        }
        SetMusicFlag(true);
        PlayAllMusicParticles();
        GameplayEvents::OnNoMusicChanged.Raise(false);
        co_await WaitForSeconds(kLeadIn);
        // Looked up after the lead-in, so a record laid down during those 0.3 seconds is the one
        // that plays. The list is tested again because it may have changed while waiting.
        if (GameObject* record = takenRecord.empty() ? nullptr : takenRecord.back().get()) {
            activeRecord = record;
            Tween::Rotate(record->transform(), kSpinAngles, kSpinDuration).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
            Tween::Jump(record->transform(), recordTransform ? recordTransform->position() : record->transform()->position(),
                        kDeckJumpHeight, 1, kDeckJumpDuration);
            // Off the plate once it is on the deck, which frees its place for TakePlak while it
            // plays.
            takenRecord.pop_back();
            // Listeners get the count before this record: 0 for the first, 1 for the second.
            GameplayEvents::OnRecordStarted.Raise(recordsPlayed++);  // the sounds may start its own loop on `music`
        }
        if (music && !music->isPlaying()) music->Play();
        if (djAnimator) djAnimator->SetTrigger(Names::DJ_DANCE);
        co_await WaitForSeconds(singleRecordDuration);
        // Reset after a record has had its time, so the next empty plate triggers RunOut again.
        isMusicStopped = false;
        co_await WaitForSeconds(kPollInterval);
    }
}

// Called once per silence. Setting isMusicStopped keeps the following polls from repeating the
// warning buzz and from starting a second ArrowSequence.
void DJSet::RunOut() {
    if (music) music->Stop();
    GameplayEvents::OnNoMusicChanged.Raise(true);
    if (recordsPlayed > 0) GameplayEvents::OnMusicRunOut.Raise();  // the silence at the start is no run-out
    StartCoroutine(ArrowSequence());
    StopAllMusicParticles();
    SetMusicFlag(false);
    if (djAnimator) djAnimator->SetTrigger(Names::DJ_IDLE);
    isMusicStopped = true;
    Haptics::Warning();
}

// Shows one arrow at a time: at the jukebox until the player's current item is a record, then at
// the booth until a record is on the deck. A player already holding one passes the first wait at
// once.
Routine DJSet::ArrowSequence() {
    // A run-out during the tutorial shows no arrow until the tutorial is over.
    co_await WaitUntil([] { return GameManager::instance && GameManager::instance->isTutorialOver; });
    if (jukeboxArrow) jukeboxArrow->SetActive(true);
    co_await WaitUntil([this] {
        // The missing player is tested first, both to end the wait and to keep the Ref from being
        // followed when it is empty.
        return !playerWorkerStateManager || IsRecord(playerWorkerStateManager->currentBeverage);
    });
    if (jukeboxArrow) jukeboxArrow->SetActive(false);
    if (djArrow) djArrow->SetActive(true);
    co_await WaitUntil([this] { return static_cast<bool>(activeRecord); });
    if (djArrow) djArrow->SetActive(false);
    co_await WaitForSeconds(kPollInterval);
}

// --- floor and lights --------------------------------------------------------------------

void DJSet::SetTiles(const std::vector<Ref<MeshRenderer>>& tiles, Material* material) {
    // Tiles that already have the material are skipped, so the repeated polls during a silence
    // change nothing.
    for (const Ref<MeshRenderer>& tile : tiles)
        if (tile && tile->sharedMaterial() != material) tile->SetSharedMaterial(material);
}

Routine DJSet::DanceFloorAnimation() {
    while (true) {
        if (IsMusicOn()) {
            // isChanged tells which group wears the other's material. It keeps its value through a
            // silence, so the floor resumes with the swap that was due next.
            if (!isChanged) {
                SetTiles(tileB, tileMaterialA.get());
                SetTiles(tileA, tileMaterialB.get());
                isChanged = true;
            } else {
                SetTiles(tileA, tileMaterialA.get());
                SetTiles(tileB, tileMaterialB.get());
                isChanged = false;
            }
            // The flag is read again after a full beat, so the floor may keep its colours for up
            // to a second after the music stops.
            co_await WaitForSeconds(kFloorBeat);
        } else {
            SetTiles(tileA, tileMaterialDefault.get());
            SetTiles(tileB, tileMaterialDefault.get());
            co_await WaitForSeconds(kPollInterval);
        }
    }
}

// Sends the first music effect to the ball, puts it back and starts over. Both end points are read
// anew for each trip, so a moved ball counts from the next trip on.
Routine DJSet::CO_MovingParticle() {
    const Ref<ParticleSystem> light = musicOnParticles.empty() ? Ref<ParticleSystem>() : musicOnParticles.front();
    if (!light || !ballParticleTransform) co_return;  // nothing to send travelling
    const Vector3 start = light->transform()->position();
    const Vector3 end = ballParticleTransform->position();
    float elapsed = 0;
    while (elapsed < kLightTravel) {
        elapsed += Time::deltaTime();
        // The clamp stops the last step from overshooting: at 0.25 seconds the light is a quarter
        // of the way, and at 1.02 it is exactly at the end.
        light->transform()->SetPosition(start + (end - start) * std::clamp(elapsed / kLightTravel, 0.0f, 1.0f));
        co_await NextFrame();
        if (!light) co_return;  // the effect went away with its object
    }
    light->Stop();
    light->transform()->SetPosition(start);
    // The trips go on during a silence too, but the effect is restarted at its start point just
    // when the flag is on.
    if (IsMusicOn()) light->Play();
    StartCoroutine(CO_MovingParticle());
}

void DJSet::PlayAllMusicParticles() {
    for (const Ref<ParticleSystem>& effect : musicOnParticles)
        if (effect) effect->Play();
}

// Stop ends the emission and Clear removes the particles still in the air, so the lights vanish
// with the music instead of fading out.
void DJSet::StopAllMusicParticles() {
    for (const Ref<ParticleSystem>& effect : musicOnParticles) {
        if (!effect) continue;
        effect->Stop();
        effect->Clear();
    }
}

void DJSet::Validate(const FieldReader& reader) const {
    // Finiteness comes first because NaN would pass the sign test. Density and offset may be
    // negative, which stacks or shifts the records downwards.
    auto number = [&reader](const char* field, float value, bool nonNegative) {
        if (!std::isfinite(value)) reader.Fail(field, "must be a number");
        else if (nonNegative && value < 0) reader.Fail(field, "must not be negative");
    };
    number("singleRecordDuration", singleRecordDuration, true);
    number("touchDurationToPlace", touchDurationToPlace, true);
    number("stackPositionDensity", stackPositionDensity, false);
    number("stackOffset", stackOffset, false);
    if (stackHeight < 0) reader.Fail("stackHeight", "must not be negative");
    if (stackHeight > kMaxPlaces) reader.Fail("stackHeight", "plate has too many places");
}

}  // namespace bassline
