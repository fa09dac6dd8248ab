/*
 * Turns game time into blocks of output frames. For each block, Advance starts the bus buffers
 * with the tails of sounds cut short, lets Run add the playing sources, and passes the buses
 * through the limiter to the device and the capture. The playback state lives in each AudioSource
 * and is moved on here; gains and fades carry over from block to block. Sources and listeners are
 * held as plain pointers, so they must be removed before they are destroyed.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_capture.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/stereo_pan.h"
#include "engine/core/engine_core.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/audio_device.h"

namespace bassline {

void AudioMixer::Add(AudioSource& source) {
    if (source.mixer_) return;
    source.mixer_ = this;
    source.slot_ = sources_.size();
    sources_.push_back(&source);
}

// The last source moves into the freed slot, so removal needs no search but changes the order.
// Removing one while Advance walks the list could make it miss the source that moved.
void AudioMixer::Remove(AudioSource& source) {
    if (source.mixer_ != this) return;
    AudioSource* last = sources_.back();
    sources_[source.slot_] = last;
    last->slot_ = source.slot_;
    sources_.pop_back();
    source.mixer_ = nullptr;
}

void AudioMixer::AddListener(AudioListener& listener) {
    // Adding a listener again moves it to the end of the list, where it becomes the one heard.
    RemoveListener(listener);
    listener.mixer_ = this;
    listeners_.push_back(&listener);
}

void AudioMixer::RemoveListener(AudioListener& listener) {
    if (listener.mixer_ != this) return;
    std::erase(listeners_, &listener);
    listener.mixer_ = nullptr;
}

void AudioMixer::Advance(double seconds, AudioDevice& device) {
    // Frames follow the total time, so per-frame rounding never drifts.
    elapsed_ += std::max(seconds, 0.0);
    // At a rate of 44100, steps of 1/64 s are worth 689.0625 frames: blocks of 689, with one of
    // 690 in every 16.
    const auto target = static_cast<uint64_t>(std::llround(elapsed_ * AudioDevice::kSampleRate));
    const uint64_t frames = target > framesDone_ ? target - framesDone_ : 0;
    // Run divides by the frame count, so an empty block must stop here.
    if (frames == 0) return;
    Ears ears;
    if (const AudioListener* heard = listener()) {
        const Transform* at = heard->transform();
        ears.present = true;
        ears.position = at->position();
        ears.right = at->right();
        ears.fullPanAngle = heard->fullPanAngle;
    }
    const bool render = device.consumesSamples() || capture_;
    const size_t samples = static_cast<size_t>(frames) * AudioDevice::kChannels;
    for (size_t b = 0; b < kAudioBusCount; ++b) {
        std::vector<float>& tail = tails_[b];
        if (!render) {
            // Dropped, so that an old tail does not sound when rendering resumes later.
            tail.clear();
            continue;
        }
        buses_[b].assign(samples, 0.0f);
        // A tail can outlast a short block: with 256 frames waiting and a block of 100, the other
        // 156 stay for the blocks after.
        const size_t n = std::min(tail.size(), samples);
        std::copy(tail.begin(), tail.begin() + static_cast<std::ptrdiff_t>(n), buses_[b].begin());
        tail.erase(tail.begin(), tail.begin() + static_cast<std::ptrdiff_t>(n));
    }
    // By index: a source may stop itself mid-run, which leaves the list as it is.
    for (size_t i = 0; i < sources_.size(); ++i)
        if (sources_[i]->playing_) Run(*sources_[i], frames, render, ears);
    // Moved on only after the sources have run, because NoteStart counts its offset from the start
    // of this block.
    framesDone_ += frames;
    if (!render) return;
    mix_.assign(samples, 0.0f);
    limiter_.Process(buses_, mix_.data(), static_cast<size_t>(frames), AudioDevice::kSampleRate);
    if (device.consumesSamples()) device.Submit(mix_.data(), static_cast<size_t>(frames));
    if (capture_) capture_->Write(mix_.data(), static_cast<size_t>(frames));
}

void AudioMixer::TargetGains(const AudioSource& source, const Ears& ears, float& left, float& right) const {
    const bool audible = !source.mute && !IsBusMuted(source.bus) && source.volume > 0;
    // Muting only brings the gain to 0; Run still moves the source on, so it keeps its place.
    const float gain = audible ? std::clamp(source.volume, 0.0f, 1.0f) : 0.0f;
    float pan = std::clamp(source.pan, -1.0f, 1.0f);
    float distance = 1;
    if (source.spatial && ears.present) {
        const Vector3 to = source.transform()->position() - ears.position;
        const float metres = glm::length(to);
        pan = 0;
        // Right on top of the listener there is no direction to divide out, and the source stays
        // in the middle.
        if (metres > 1e-4f) {
            // The sine of the angle to the side, clamped because rounding could push it past what
            // Asin takes. A source straight behind gives 0, the same as one straight ahead.
            const float side = std::clamp(glm::dot(to, ears.right) / metres, -1.0f, 1.0f);
            // With fullPanAngle 40, a source 20 degrees to the right gets pan 0.5, and one at 40
            // or more gets 1.
            pan = std::clamp(glm::degrees(Asin(side)) / ears.fullPanAngle, -1.0f, 1.0f);
        }
        const float nearest = std::max(source.minDistance, 1e-3f);
        // With distances of 12 and 40 metres, a source at 6 m keeps gain 1, one at 24 m gets 0.5,
        // and from 40 m on it stays at 0.3. The inner max keeps the clamp's bounds in order when
        // maxDistance is the smaller.
        distance = nearest / std::clamp(metres, nearest, std::max(source.maxDistance, nearest));
    }
    const StereoPan sides = BalancePan(pan);
    left = gain * distance * sides.left;
    right = gain * distance * sides.right;
}

// Plays the block in pieces, each ending at the block's end, the clip's end or the point where the
// next clip takes over. Gains and fade are worked out once for the whole block, so they run on
// smoothly across a loop or a change of clip.
void AudioMixer::Run(AudioSource& source, uint64_t frames, bool render, const Ears& ears) {
    float toLeft = 0, toRight = 0;
    TargetGains(source, ears, toLeft, toRight);
    if (source.fresh_) {  // a start sounds at once where it stands; only later moves glide
        source.left_ = toLeft;
        source.right_ = toRight;
        source.fresh_ = false;
    }
    const float fromLeft = source.left_, fromRight = source.right_;
    const float fadeFrom = source.fade_;
    const float blockSeconds = static_cast<float>(frames) / AudioDevice::kSampleRate;
    // Moves by the rate without passing the target: at 0.5 a second, a block of 0.02 s adds 0.01.
    // Stopping exactly on the target lets the test for silence at the end work.
    const float fadeTo = source.fadeTo_ > fadeFrom ? std::min(source.fadeTo_, fadeFrom + source.fadeRate_ * blockSeconds)
                                                   : std::max(source.fadeTo_, fadeFrom - source.fadeRate_ * blockSeconds);
    // In a block shorter than kGlideFrames the glide is squeezed to fit, so the target gains are
    // reached by its end and can be stored as the next starting point.
    const float perGlide = 1.0f / static_cast<float>(std::min<uint64_t>(kGlideFrames, frames));
    const float perBlock = 1.0f / static_cast<float>(frames);
    // Skips only the mixing; the position, loops and changes of clip go on below.
    const bool silent = fromLeft == 0 && fromRight == 0 && toLeft == 0 && toRight == 0;
    float* out = render ? buses_[static_cast<size_t>(source.bus)].data() : nullptr;
    const bool steady = fromLeft == toLeft && fromRight == toRight && fadeFrom == fadeTo;
    const float steadyLeft = toLeft * fadeTo, steadyRight = toRight * fadeTo;
    uint64_t done = 0;
    while (done < frames && source.playing_) {
        const AudioClip* clip = source.clip.get();
        if (!clip || clip->frames() == 0) {
            source.Finish();  // the clip went away under it
            return;
        }
        const double length = static_cast<double>(clip->frames());
        const double step = static_cast<double>(clip->frequency()) / AudioDevice::kSampleRate;
        const AudioClip* next = source.nextClip_.get();
        const double limit = next ? std::min(source.switchAt_, length) : length;
        const double left = limit - source.position_;
        // Rounded up so the piece reaches the limit: 2.5 clip frames left at step 1 take 3 output
        // frames and end 0.5 past it. That overshoot is carried on below. At or past the limit
        // already, n is 0 and only the change below happens.
        const uint64_t n = left > 0 ? std::min(static_cast<uint64_t>(std::ceil(left / step)), frames - done) : 0;
        if (out && !silent) {
            const std::vector<float>& samples = clip->samples();
            const bool stereo = clip->channels() == 2;
            float* o = out + done * AudioDevice::kChannels;
            double at = source.position_;
            if (steady && !stereo) {  // most blocks: nothing moves, one gain a side
                for (uint64_t f = 0; f < n; ++f, at += step) {
                    const float s = samples[static_cast<size_t>(at)];
                    o[f * 2] += s * steadyLeft;
                    o[f * 2 + 1] += s * steadyRight;
                }
            } else if (steady) {
                for (uint64_t f = 0; f < n; ++f, at += step) {
                    const auto i = static_cast<size_t>(at);
                    o[f * 2] += samples[2 * i] * steadyLeft;
                    o[f * 2 + 1] += samples[2 * i + 1] * steadyRight;
                }
            } else {
                for (uint64_t f = 0; f < n; ++f, at += step) {
                    // Counted from the start of the block, not of the piece, so a loop point does
                    // not restart the glide. The + 1 below makes the last frame land on the
                    // target.
                    const auto block = static_cast<float>(done + f);
                    const float g = std::min(1.0f, (block + 1) * perGlide);
                    const float fade = fadeFrom + (fadeTo - fadeFrom) * (block + 1) * perBlock;
                    const float l = (fromLeft + (toLeft - fromLeft) * g) * fade;
                    const float r = (fromRight + (toRight - fromRight) * g) * fade;
                    const auto i = static_cast<size_t>(at);
                    const float sl = stereo ? samples[2 * i] : samples[i];
                    const float sr = stereo ? samples[2 * i + 1] : sl;
                    o[f * 2] += sl * l;
                    o[f * 2 + 1] += sr * r;
                }
            }
        }
        source.position_ += static_cast<double>(n) * step;
        done += n;
        if (source.position_ < limit) continue;  // the block ended first
        if (next) {
            const double over = (source.position_ - limit) / step;  // output frames past the bar line
            source.clip = source.nextClip_;
            source.nextClip_ = nullptr;
            // The overshoot is turned from output frames into frames of the new clip, whose rate
            // may differ: half an output frame at half the device's rate is 0.25 of a clip frame.
            // This keeps the change in time to less than a sample.
            source.position_ = over * next->frequency() / AudioDevice::kSampleRate;
            NoteStart(source, done - static_cast<uint64_t>(std::llround(over)));
        } else if (source.loop) {
            // Keeps the fraction past the end, so looping does not drift; fmod also covers an
            // overshoot longer than a very short clip.
            source.position_ = std::fmod(source.position_ - length, length);
        } else {
            source.Finish();
        }
    }
    source.left_ = toLeft;
    source.right_ = toRight;
    source.fade_ = fadeTo;
    // Finish, not Stop: the level is already 0, so there is nothing to die away.
    if (source.stopAtSilence_ && fadeTo <= 0) source.Finish();
}

// Must run before the source's position, fade or clip is reset, as it reads on from where the last
// block ended, at the gains last mixed. A source still fresh has not been heard since its start
// and leaves no tail.
void AudioMixer::DieAway(const AudioSource& source) {
    const AudioClip* clip = source.clip.get();
    if (!clip || clip->frames() == 0 || source.fresh_) return;
    const float left = source.left_ * source.fade_, right = source.right_ * source.fade_;
    if (left == 0 && right == 0) return;
    std::vector<float>& tail = tails_[static_cast<size_t>(source.bus)];
    // Only ever grown, and added to below, so several sounds cut short before the same block
    // overlap in one tail.
    if (tail.size() < kGlideFrames * 2) tail.resize(kGlideFrames * 2, 0.0f);
    const std::vector<float>& samples = clip->samples();
    const bool stereo = clip->channels() == 2;
    const double length = static_cast<double>(clip->frames());
    const double step = static_cast<double>(clip->frequency()) / AudioDevice::kSampleRate;
    double at = source.position_;
    for (size_t f = 0; f < kGlideFrames; ++f, at += step) {
        if (at >= length) {
            if (!source.loop) break;
            at = std::fmod(at, length);
        }
        // Falls from 255/256 on the first frame to exactly 0 on the last.
        const float fall = 1 - static_cast<float>(f + 1) / kGlideFrames;
        const auto i = static_cast<size_t>(at);
        const float sl = stereo ? samples[2 * i] : samples[i];
        const float sr = stereo ? samples[2 * i + 1] : sl;
        tail[2 * f] += sl * left * fall;
        tail[2 * f + 1] += sr * right * fall;
    }
}

void AudioMixer::NoteStart(const AudioSource& source, uint64_t offset) {
    AudioStart start;
    if (EngineCore::Exists()) {
        start.time = Time::time();
        start.frame = Time::frameCount();
    }
    // From Begin the offset is 0 and framesDone_ is where the next block starts. For a change of
    // clip 20 frames into a block that began at 1000, this is 1020 plus the look-ahead.
    start.outputFrame = framesDone_ + offset + MasterLimiter::kLookAhead;
    start.source = source.gameObject()->Path();
    if (const AudioClip* clip = source.clip.get()) start.clip = clip->name();
    start.bus = source.bus;
    starts_.push_back(std::move(start));
    // startCount_ is not reduced: after 5000 starts 4096 are kept, and the difference tells that
    // 904 were dropped.
    if (starts_.size() > kStartsKept) starts_.pop_front();
    ++startCount_;
}

}  // namespace bassline
