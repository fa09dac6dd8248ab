/*
 * Plays generated loops through an AudioSource and keeps only the clips still needed. PlayRecord
 * takes a clip from ClipFor, hands it to the source and then has Prepare start the following
 * record on a worker thread. ClipFor looks first among the finished clips, then among the loops
 * being prepared, and makes the loop on the spot when neither has it. Both lists match on index
 * and length together, so a change of bars leads to a new loop.
 */
#include "engine/audio/music_player.h"

#include <algorithm>
#include <limits>
#include <system_error>

#include "engine/audio/audio_source.h"
#include "engine/content/field_reader.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"

namespace bassline {

MusicPlayer::MusicPlayer() = default;
MusicPlayer::~MusicPlayer() = default;

void MusicPlayer::Awake() {
    if (!source) source = gameObject()->GetComponent<AudioSource>();
}

AudioSource* MusicPlayer::Source() {
    if (!source) source = gameObject()->GetComponent<AudioSource>();
    return source.get();
}

void MusicPlayer::PlayRecord(int32_t index) {
    AudioSource* out = Source();
    if (!out) {
        Debug::LogWarning("MusicPlayer on '" + name() + "' has no AudioSource to play record " + std::to_string(index));
        return;
    }
    AudioClip* clip = ClipFor(index);
    out->loop = true;
    out->PlayAtNextBar(clip);
    // When the source did not start, the record stays -1 and nothing is prepared.
    record_ = out->isPlaying() ? index : -1;
    // The test against the largest int32_t keeps index + 1 from overflowing.
    if (record_ >= 0 && index < std::numeric_limits<int32_t>::max()) Prepare(index + 1);
}

void MusicPlayer::Prepare(int32_t index) {
    for (const auto& [made, clip] : clips_)
        if (made == index && clip->bars == bars) return;
    for (const Preparing& p : preparing_)
        if (p.index == index && p.bars == bars) return;
    if (preparing_.size() >= 2) preparing_.erase(preparing_.begin());  // waits for that worker to end
    try {
        preparing_.push_back({index, bars, std::async(std::launch::async, MakeClubLoop, index, bars, 0.0f,
                                                      AudioClip::kDefaultFrequency)});
    } catch (const std::system_error&) {
        // No thread to spare: the loop is made when it is played.
    }
}

void MusicPlayer::Stop() {
    if (AudioSource* out = Source()) out->Stop();
    record_ = -1;
}

bool MusicPlayer::isPlaying() const {
    const AudioSource* out = source.get();
    return out && out->isPlaying();
}

// record_ is not reset when the source stops by other means, so the source is asked each time.
int32_t MusicPlayer::record() const { return isPlaying() ? record_ : -1; }

AudioClip* MusicPlayer::ClipFor(int32_t index) {
    // Drop the loops the source no longer plays or waits for; keep the one asked for.
    const AudioSource* out = source.get();
    const AudioClip* playing = out && out->isPlaying() ? out->clip.get() : nullptr;
    const AudioClip* waiting = out ? out->nextClip() : nullptr;
    AudioClip* found = nullptr;
    // A clip with the right index but another length goes too, unless the source still plays it or
    // waits for it.
    std::erase_if(clips_, [&](const auto& entry) {
        AudioClip* clip = entry.second.get();
        if (entry.first == index && clip->bars == bars) {
            found = clip;
            return false;
        }
        return clip != playing && clip != waiting;
    });
    if (found) return found;
    const auto ready = std::find_if(preparing_.begin(), preparing_.end(),
                                    [&](const Preparing& p) { return p.index == index && p.bars == bars; });
    if (ready != preparing_.end()) {
        // Waits if the worker is still busy, rather than making the same loop a second time.
        ClubLoopSamples made = ready->samples.get();
        preparing_.erase(ready);
        clips_.emplace_back(index, AudioClip::ClubLoop(index, bars, std::move(made)));
    } else {
        clips_.emplace_back(index, AudioClip::ClubLoop(index, bars));
    }
    return clips_.back().second.get();
}

void MusicPlayer::Validate(const FieldReader& reader) const {
    if (bars < 1 || bars > kMaxBars)
        reader.Fail("bars", "must be between 1 and " + std::to_string(kMaxBars) + ", got " + std::to_string(bars));
}

}  // namespace bassline
