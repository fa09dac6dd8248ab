#pragma once
// The club's music, a record at a time: each record index plays a loop of its own, made when
// the record is first asked for (club_loop_synth.h). A new record takes over at the next bar
// line of the one playing, so the beat never stumbles; Stop leaves silence. The loop of the
// record after the one playing is made ahead on a worker thread, so a new record does not hold
// up a frame; what it holds depends only on the record, never on the thread's timing.
#include <cstdint>
#include <future>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/club_loop_synth.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace bassline {

class AudioSource;
class FieldReader;
class FieldWriter;

class MusicPlayer : public Behaviour {
public:
    static constexpr int kMaxBars = 64;

    Ref<AudioSource> source;  // empty: the AudioSource on this object
    int32_t bars = 4;         // the length of each record's loop

    MusicPlayer();
    ~MusicPlayer() override;

    // Plays record `index`: at once when nothing plays, else from the next bar line.
    void PlayRecord(int32_t index);
    // Starts making record `index`'s loop on a worker thread (PlayRecord does it for the next
    // record by itself).
    void Prepare(int32_t index);
    void Stop();
    bool isPlaying() const;
    // The record playing, or about to take over at the bar line; -1 when silent.
    int32_t record() const;

    void Awake() override;

    template <class V>
    void Visit(V& v) {
        v("source", source);
        v("bars", bars);
        if constexpr (std::is_same_v<V, FieldWriter>) v.Computed("record", [this] { return record(); });  // the dump only
    }
    void Validate(const FieldReader& reader) const override;

private:
    AudioSource* Source();
    AudioClip* ClipFor(int32_t index);

    struct Preparing {
        int32_t index;
        int32_t bars;
        std::future<ClubLoopSamples> samples;
    };

    // The loops made so far, the few still in use: the one playing and the one waiting.
    std::vector<std::pair<int32_t, std::unique_ptr<AudioClip>>> clips_;
    std::vector<Preparing> preparing_;  // at most two, oldest first
    int32_t record_ = -1;
};

}  // namespace bassline
