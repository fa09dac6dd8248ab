#pragma once
// The DJ booth: takes records from the player's tray onto its plate and plays them one after
// the other. While records last the club's music flag is up, the music and the lights play and
// the dance floor flashes; when they run out the club falls silent and the player is pointed
// back to the record source.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "game/carry/carrier.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class Animator;
class AudioSource;
class FieldReader;
class Material;
class MeshRenderer;
class ParticleSystem;

class DJSet : public Behaviour {
public:
    Ref<Transform> playerTransform;
    Ref<Transform> djPlateTransform;
    Ref<Carrier> playerWorkerStateManager;
    std::vector<Ref<GameObject>> takenRecord;  // on the plate, bottom first
    float singleRecordDuration = 10;
    int32_t stackHeight = 3;
    float stackPositionDensity = 0.05f;
    float stackOffset = 0.05f;
    float touchDurationToPlace = 0.3f;
    std::vector<Vector3> stackPositions;
    // Our renderers draw one primitive each, so a tile group is the list of its tiles.
    std::vector<Ref<MeshRenderer>> tileA;
    std::vector<Ref<MeshRenderer>> tileB;
    Ref<Material> tileMaterialA;
    Ref<Material> tileMaterialB;
    Ref<Material> tileMaterialDefault;
    Ref<Animator> djAnimator;
    Ref<Transform> recordTransform;
    Ref<GameObject> activeRecord;
    std::vector<Ref<ParticleSystem>> musicOnParticles;
    Ref<GameObject> jukeboxArrow;
    Ref<GameObject> djArrow;
    Ref<AudioSource> music;
    Ref<Transform> ballParticleTransform;

    void Start() override;

    // One increment (`times` increments, added one by one, when a kept level is rebuilt); the
    // plate's places are laid out once.
    void SetDJSetStats(int32_t _stackHeight, float _recordDuration, int32_t times = 1);
    std::vector<Vector3> GetStackPositions() const;

    // Whether the music flag the dancers read is up.
    static bool IsMusicOn();
    // Whether the club music is playing in the mixer (muted or not).
    bool IsMusicPlaying() const;
    // Records put on the deck in this level so far.
    int32_t RecordsPlayed() const { return recordsPlayed; }

    template <class V>
    void Visit(V& v) {
        v("djPlateTransform", djPlateTransform);
        v("singleRecordDuration", singleRecordDuration);
        v("stackHeight", stackHeight);
        v("stackPositionDensity", stackPositionDensity);
        v("stackOffset", stackOffset);
        v("touchDurationToPlace", touchDurationToPlace);
        v("tileA", tileA);
        v("tileB", tileB);
        v("tileMaterialA", tileMaterialA);
        v("tileMaterialB", tileMaterialB);
        v("tileMaterialDefault", tileMaterialDefault);
        v("djAnimator", djAnimator);
        v("recordTransform", recordTransform);
        v("musicOnParticles", musicOnParticles);
        v("jukeboxArrow", jukeboxArrow);
        v("djArrow", djArrow);
        v("music", music);
        v("ballParticleTransform", ballParticleTransform);
        if constexpr (kWritesRunTimeFields<V>) {
            v("playerTransform", playerTransform);
            v("playerWorkerStateManager", playerWorkerStateManager);
            v("takenRecord", takenRecord);
            v("stackPositions", stackPositions);
            v("activeRecord", activeRecord);
            v("isMusicStopped", isMusicStopped);
            v("isChanged", isChanged);
            v("recordsPlayed", recordsPlayed);
            RunTimeField(v, "musicPlaying", [this] { return IsMusicPlaying(); });
        }
    }
    void Validate(const FieldReader& reader) const override;

private:
    Routine SearchWorker();
    Routine CheckDistance();
    void TakePlak();
    Routine ConsumePlak();
    void RunOut();
    Routine ArrowSequence();
    Routine DanceFloorAnimation();
    Routine CO_MovingParticle();
    void PlayAllMusicParticles();
    void StopAllMusicParticles();
    void SetMusicFlag(bool on);
    static void SetTiles(const std::vector<Ref<MeshRenderer>>& tiles, Material* material);

    bool isMusicStopped = false;
    bool isChanged = false;
    int32_t recordsPlayed = 0;  // records put on the deck in this level, for the music's variations
};

}  // namespace bassline
