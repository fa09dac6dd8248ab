// What the club sounds like: a night of the real club played by the autoplay, with every moment
// of play heard as its effect in the frame it happens, the music changing from record to record
// and the street's music coming in at the run-out (read back from the recorded file); effects
// heard from where they happen; the room never silent while the booth is; and the display's two
// switches muting one bus each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_capture.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/music_player.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/store/state_dump.h"
#include "engine/ui/button.h"
#include "game/autoplay/autoplay.h"
#include "game/events/gameplay_events.h"
#include "game/flow/preference_manager.h"
#include "game/growth/unlockable.h"
#include "game/stations/bartender.h"
#include "game/sound/game_sounds.h"
#include "game/ui/ui_manager.h"
#include "support/game_program.h"
#include "support/scratch_dir.h"
#include "support/test_engine.h"
#include "support/wav_file.h"

namespace bassline {
namespace {

constexpr uint64_t kRate = 44100;

AudioMixer& Mixer(test::TestEngine& engine) { return engine->GetSystem<AudioSystem>()->mixer(); }

// A moment of play as the hub raised it: the frame it happened in, and where in the mixed
// output that frame's sound begins.
struct Moment {
    std::string what;
    int64_t frame = 0;
    uint64_t outputFrame = 0;
    int32_t record = -1;  // for "RecordStarted"
};

struct ClubNight {
    std::vector<Moment> moments;
    std::vector<AudioStart> starts;
    uint64_t startCount = 0;
    uint64_t recordingFrom = 0;  // the mixer's output frame at the recording's first sample
    std::optional<test::WavFile> wav;
    std::string why;

    std::vector<Moment> Of(const std::string& what) const {
        std::vector<Moment> found;
        std::copy_if(moments.begin(), moments.end(), std::back_inserter(found), [&](const Moment& m) { return m.what == what; });
        return found;
    }
};

// Hears every moment the sounds answer to, from the hub, while it lives.
class Listener {
public:
    explicit Listener(std::vector<Moment>& into, AudioMixer& mixer) : into_(into), mixer_(mixer) {
        using E = GameplayEvents;
        E::OnItemLanded.Add(this, [this] { Note("ItemLanded"); });
        E::OnMoneyCollected.Add(this, [this] { Note("MoneyCollected"); });
        E::OnPurchase.Add(this, [this] { Note("Purchase"); });
        E::OnUnlocked.Add(this, [this](const Unlockable&) { Note("Unlock"); });
        E::OnUpgraded.Add(this, [this](const Upgradeable&) { Note("Upgrade"); });
        E::OnCustomerPleased.Add(this, [this](bool dancer, Vector3) {
            if (!dancer) Note("OrderServed");
        });
        E::OnCustomerLeftUnhappy.Add(this, [this](ELossReason, Vector3) { Note("CustomerUnhappy"); });
        E::OnVomit.Add(this, [this](Vector3) { Note("Vomit"); });
        E::OnTroublemakerCaught.Add(this, [this](bool, Vector3) { Note("TroublemakerCaught"); });
        E::OnTroublemakerThrownOut.Add(this, [this](Vector3) { Note("TroublemakerThrownOut"); });
        E::OnMusicRunOut.Add(this, [this] { Note("MusicRunOut"); });
        E::OnRecordStarted.Add(this, [this](int32_t record) { Note("RecordStarted", record); });
    }
    ~Listener() {
        using E = GameplayEvents;
        E::OnItemLanded.RemoveAll(this);
        E::OnMoneyCollected.RemoveAll(this);
        E::OnPurchase.RemoveAll(this);
        E::OnUnlocked.RemoveAll(this);
        E::OnUpgraded.RemoveAll(this);
        E::OnCustomerPleased.RemoveAll(this);
        E::OnCustomerLeftUnhappy.RemoveAll(this);
        E::OnVomit.RemoveAll(this);
        E::OnTroublemakerCaught.RemoveAll(this);
        E::OnTroublemakerThrownOut.RemoveAll(this);
        E::OnMusicRunOut.RemoveAll(this);
        E::OnRecordStarted.RemoveAll(this);
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

private:
    // The frame's block is mixed at its end, from the mixer's count so far.
    void Note(const char* what, int32_t record = -1) {
        into_.push_back({what, static_cast<int64_t>(Time::frameCount()), mixer_.framesMixed(), record});
    }
    std::vector<Moment>& into_;
    AudioMixer& mixer_;
};

// The moments with an effect, the run-out last.
const char* const kEffects[] = {"ItemLanded", "MoneyCollected",  "Purchase", "Unlock",
                                "Upgrade",    "OrderServed",     "CustomerUnhappy", "Vomit",
                                "TroublemakerCaught", "TroublemakerThrownOut", "MusicRunOut"};

// The club with three tables, the dance floor and the green bar open and the bodyguard post
// bought, so troublemakers come; a cheap table, the blue bar, the lounge and the waiter are left
// for the autoplay to buy.
// The Sound switch is off: the recording holds the music alone, while every effect is still
// started (muted sources play on silently). Played until every moment has been heard and the
// music has run out after a second record, plus a few seconds of the silence after.
const ClubNight& PlayedNight() {
    static const ClubNight night = [] {
        ClubNight n;
        test::TestEngine engine;
        AddAutoplay(engine.engine());
        engine.LoadFile("scenes/club.json");
        for (const char* pad : {"Club/Tables/UnlockTable0", "Club/Tables/UnlockTable2",
                                "Club/Tables/UnlockTable3", "Club/UnlockDanceFloor", "Club/Bar/UnlockBarGreen",
                                "Club/Staff/UnlockBodyguardPost"})
            test::Find<Unlockable>(pad)->attachedUnlockType = EUnlockType::Unlocked;
        engine.Step();
        UIManager::instance->SoundOpen();

        test::ScratchDir dir;
        const auto path = dir / "night.wav";
        {
            Listener listener(n.moments, Mixer(engine));
            const auto heard = [&n](const char* what) { return !n.Of(what).empty(); };
            const auto heardAllButTheRunOut = [&] {
                return n.Of("RecordStarted").size() >= 2 &&
                       std::all_of(std::begin(kEffects), std::end(kEffects) - 1, heard);
            };
            engine.StepUntil(heardAllButTheRunOut, 300);
            // Then the jukebox's records cost more than the club will ever hold: the records on
            // the player's tray and the booth's plate play out, and the music runs out. The file
            // holds this last part (a whole night would take a hundred megabytes).
            n.recordingFrom = Mixer(engine).framesMixed();
            if (!engine->GetSystem<AudioSystem>()->StartRecording(path, &n.why)) return n;
            for (Bartender* counter : Scene::FindObjectsOfType<Bartender>())
                if (counter->produceType == EOrderType::record) counter->buyCost = std::numeric_limits<int32_t>::max();
            engine.StepUntil([&] { return heard("MusicRunOut"); }, 120);
            engine.StepSeconds(4);
        }
        if (!engine->GetSystem<AudioSystem>()->FinishRecording(&n.why)) return n;
        const AudioMixer& mixer = Mixer(engine);
        n.starts.assign(mixer.starts().begin(), mixer.starts().end());
        n.startCount = mixer.startCount();
        n.wav = test::ReadWav(path, &n.why);
        return n;
    }();
    return night;
}

TEST(GameSounds, EachMomentOfPlayIsHeardInTheFrameItHappens) {
    const ClubNight& night = PlayedNight();
    ASSERT_TRUE(night.wav) << night.why;
    ASSERT_EQ(night.startCount, night.starts.size()) << "every start is still in the record";
    // moment, the source that plays it, its clip
    const struct {
        const char* moment;
        const char* source;
        const char* clip;
    } effects[] = {
        {"ItemLanded", "Sounds/ItemLanded", "SfxItemStacked"},
        {"MoneyCollected", "Sounds/MoneyCollected", "SfxMoneyCollected"},
        {"Purchase", "Sounds/Purchase", "SfxPurchase"},
        {"Unlock", "Sounds/Unlock", "SfxUnlock"},
        {"Upgrade", "Sounds/Upgrade", "SfxUpgrade"},
        {"OrderServed", "Sounds/OrderServed", "SfxOrderServed"},
        {"CustomerUnhappy", "Sounds/CustomerUnhappy", "SfxCustomerUnhappy"},
        {"Vomit", "Sounds/Vomit", "SfxVomit"},
        {"TroublemakerCaught", "Sounds/TroublemakerCaught", "SfxTroublemakerCaught"},
        {"TroublemakerThrownOut", "Sounds/TroublemakerThrownOut", "SfxTroublemakerThrownOut"},
        {"MusicRunOut", "Sounds/MusicRunOut", "SfxMusicRunOut"},
    };
    for (const auto& e : effects) {
        SCOPED_TRACE(e.moment);
        const std::vector<Moment> moments = night.Of(e.moment);
        ASSERT_FALSE(moments.empty()) << "the night had this moment";
        std::vector<const AudioStart*> played;
        for (const AudioStart& s : night.starts)
            if (s.source == e.source) played.push_back(&s);
        for (const AudioStart* s : played) {
            EXPECT_EQ(s->clip, e.clip);
            EXPECT_EQ(s->bus, AudioBus::Effects);
        }
        // Each moment starts its effect within a frame; each start answers a moment.
        for (const Moment& m : moments)
            EXPECT_TRUE(std::any_of(played.begin(), played.end(),
                                    [&](const AudioStart* s) { return s->frame >= m.frame && s->frame <= m.frame + 1; }))
                << "nothing played for the moment in frame " << m.frame;
        for (const AudioStart* s : played)
            EXPECT_TRUE(std::any_of(moments.begin(), moments.end(),
                                    [&](const Moment& m) { return s->frame >= m.frame && s->frame <= m.frame + 1; }))
                << "a start in frame " << s->frame << " with no moment before it";
        std::printf("%-22s %3zu moments, %3zu starts, the first at %.1f s\n", e.moment, moments.size(), played.size(),
                    moments.front().frame / 60.0);
    }
}

TEST(GameSounds, EachRecordPlaysItsOwnLoopAndTheStreetsMusicComesInAtTheRunOut) {
    const ClubNight& night = PlayedNight();
    ASSERT_TRUE(night.wav) << night.why;
    const std::vector<Moment> records = night.Of("RecordStarted");
    std::vector<const AudioStart*> music;
    for (const AudioStart& s : night.starts)
        if (s.source == "Music") music.push_back(&s);
    ASSERT_GE(records.size(), 2u);
    ASSERT_EQ(music.size(), records.size()) << "one start of the music source for each record";

    // Each record's loop takes over at once from silence, else at the next bar line (a bar of
    // 120..128 bpm is at most two seconds).
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(records[i].record));
        EXPECT_EQ(records[i].record, static_cast<int32_t>(i));
        EXPECT_EQ(music[i]->clip, "ClubLoop record " + std::to_string(i));
        EXPECT_EQ(music[i]->bus, AudioBus::Music);
        EXPECT_GE(music[i]->frame, records[i].frame);
        EXPECT_LE(music[i]->frame, records[i].frame + 120);
    }

    // The music's spans in the file: from a start out of silence to the next run-out, and the
    // silence from there to the next start.
    struct Span {
        uint64_t from, to;
        bool playing;
    };
    std::vector<std::pair<uint64_t, bool>> changes;  // output frame in the file, whether music starts
    const auto inFile = [&](uint64_t outputFrame) { return outputFrame > night.recordingFrom ? outputFrame - night.recordingFrom : 0; };
    for (const AudioStart* s : music) changes.emplace_back(inFile(s->outputFrame), true);
    for (const Moment& m : night.Of("MusicRunOut")) changes.emplace_back(inFile(m.outputFrame), false);
    std::sort(changes.begin(), changes.end());
    std::vector<Span> spans;
    uint64_t at = 0;
    bool playing = false;
    for (const auto& [frame, starts] : changes) {
        if (starts == playing) continue;  // a record after another: the music goes on
        spans.push_back({at, frame, playing});
        at = frame;
        playing = starts;
    }
    spans.push_back({at, night.wav->frames(), playing});

    // RMS over each whole second inside a span: loud while records play; after the run-out the
    // street's music, muffled through the walls, well under the records but never silence.
    int loud = 0, quiet = 0;
    double quietestRecord = 1;
    std::vector<double> street;
    for (const Span& span : spans) {
        std::printf("%s from %.1f s:", span.playing ? "music" : "street", static_cast<double>(span.from) / kRate);
        for (uint64_t second = span.from; second + kRate <= span.to; second += kRate) {
            const double rms = night.wav->Rms(second, kRate);
            std::printf(" %.3f", rms);
            if (span.playing) {
                EXPECT_GT(rms, 0.08) << "at " << second / kRate << " s";
                quietestRecord = std::min(quietestRecord, rms);
                ++loud;
            } else {
                street.push_back(rms);
                ++quiet;
            }
        }
        std::printf("\n");
    }
    for (double rms : street) {
        EXPECT_GT(rms, 0.01);
        EXPECT_LT(rms, 0.5 * quietestRecord);
    }
    EXPECT_GE(loud, 5);
    EXPECT_GE(quiet, 2);
}

// --record-audio in the shipped program, headless and in a window: on the small booth (no crowd
// and no street there) two records of a second each play from about half a second to about
// three, then the booth is silent.
TEST(GameSounds, RecordAudioWritesWhatTheMixerPlayedHeadlessAndInAWindow) {
    for (const bool window : {false, true}) {
        SCOPED_TRACE(window ? "window" : "headless");
        const char* display = std::getenv("DISPLAY");
        if (window && (!display || !*display)) {
            std::printf("no display for the window's case; make test runs it under a virtual one\n");
            continue;
        }
        test::ScratchDir data;
        const auto file = data / "club.wav";
        test::GameArgs args = window ? test::GameArgs::Window("6") : test::GameArgs::Headless("6");
        args.Content(test::FixtureContent("music")).Scene("booth").Add({"--record-audio", file.string()});
        const auto result = test::RunGame(args, data.path());
        ASSERT_EQ(result.exitCode, 0) << result.err;
        std::string why;
        const auto wav = test::ReadWav(file, &why);
        ASSERT_TRUE(wav) << why;
        if (window)
            EXPECT_NEAR(static_cast<double>(wav->frames()), 6.0 * kRate, 0.5 * kRate) << "the run's own time";
        else
            EXPECT_EQ(wav->frames(), 6 * kRate);
        EXPECT_GT(wav->Rms(kRate, kRate), 0.08) << "the first record's loop";
        EXPECT_LT(wav->Rms(wav->frames() - kRate, kRate), 0.001) << "the last second, after the run-out";
    }
}

// Keeps every sample the mixer plays.
class Capture : public AudioCapture {
public:
    void Write(const float* interleaved, size_t frames) override { samples.insert(samples.end(), interleaved, interleaved + 2 * frames); }
    double Rms(size_t firstFrame) const {
        double sum = 0;
        const size_t frames = samples.size() / 2 - firstFrame;
        for (size_t i = firstFrame; i < samples.size() / 2; ++i) sum += double(samples[2 * i]) * samples[2 * i];
        return frames ? std::sqrt(sum / frames) : 0;
    }
    std::vector<float> samples;
};

TEST(GameSounds, TheMusicSwitchMutesTheMusicAndTheSoundSwitchTheEffects) {
    const struct {
        bool musicOn, soundOn;
    } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("music ") + (c.musicOn ? "on" : "off") + ", sound " + (c.soundOn ? "on" : "off"));
        test::TestEngine engine;
        engine.LoadFile("scenes/club.json");
        engine.Step();
        UIManager* ui = UIManager::instance.get();
        GameSounds* sounds = GameSounds::instance.get();
        ASSERT_TRUE(ui && sounds);
        ui->settingsButton->Press();
        if (!c.musicOn) ui->musicOpen->GetComponent<Button>()->Press();
        if (!c.soundOn) ui->soundOpen->GetComponent<Button>()->Press();
        sounds->ambienceSource->Stop();  // the room and the street apart: the records and one effect alone
        sounds->outsideMusicSource->Stop();
        engine.Step();  // what they leave dies away
        Capture capture;
        Mixer(engine).SetCapture(&capture);

        sounds->PlayRecord(0);  // the music alone for a second
        engine.StepSeconds(1);
        const double music = capture.Rms(0);
        EXPECT_TRUE(sounds->musicPlayer->isPlaying()) << "muted or not, the music plays on";

        sounds->musicPlayer->Stop();  // then an effect alone, once the music has died away
        engine.Step();
        const size_t from = capture.samples.size() / 2;
        sounds->Play(GameSound::Unlock);
        engine.StepSeconds(0.4f);
        const double effect = capture.Rms(from);
        Mixer(engine).SetCapture(nullptr);

        if (c.musicOn)
            EXPECT_GT(music, 0.08);
        else
            EXPECT_EQ(music, 0.0);
        if (c.soundOn)
            EXPECT_GT(effect, 0.04);
        else
            EXPECT_EQ(effect, 0.0);
        EXPECT_EQ(sounds->count(GameSound::Unlock), 1) << "a muted effect is still started";
    }
}

TEST(GameSounds, EachLevelOpensOnALoopOfItsOwn) {
    test::TestEngine engine;
    engine.LoadFile("scenes/club.json");
    engine.Step();
    GameSounds* sounds = GameSounds::instance.get();
    ASSERT_TRUE(sounds && PreferenceManager::instance);
    const struct {
        int level, record, loop;
    } cases[] = {{1, 0, 0}, {1, 3, 3}, {2, 0, 1}, {7, 2, 8}, {std::numeric_limits<int32_t>::max(), 5, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", record " + std::to_string(c.record));
        PreferenceManager::instance->SetCurrentLevel(c.level);
        sounds->PlayRecord(c.record);
        EXPECT_EQ(sounds->musicPlayer->record(), c.loop);
    }
    // The dump names a loop made in code by what it is, not as an asset without a name.
    sounds->musicPlayer->Stop();
    PreferenceManager::instance->SetCurrentLevel(2);
    sounds->PlayRecord(0);
    engine.Step();
    std::string clip;
    const nlohmann::json state = DumpState(engine.engine());
    for (const nlohmann::json& object : state["objects"])
        if (object["components"].contains("MusicPlayer")) clip = object["components"]["AudioSource"].value("clip", "");
    EXPECT_EQ(clip, "made:ClubLoop record 1");
}

}  // namespace
}  // namespace bassline
