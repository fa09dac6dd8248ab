// Tweens of transforms and values through the real frame loop: jumps, punches, loops, delays,
// rotations, "from" tweens and the frame they start in.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

// Degrees in (-180, 180], so that a reading just below a whole turn compares as just below 0.
float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

// Drives one box, or values on it, through real frames. At 1/60 s a frame, 0.5 s is 30 frames, and
// most step counts below follow from that.
class TweenMotionTest : public ::testing::Test {
protected:
    test::TestEngine engine;
    Transform* box = GameObject::Create("Box")->transform();

    // Steps `frames` frames of 1/60 s, reading `read` after each.
    template <class F>
    std::vector<float> Track(int frames, F read) {
        // Entry i is the reading after frame i + 1, so frame n is found at index n - 1.
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            engine.Step();
            out.push_back(read());
        }
        return out;
    }
};

TEST_F(TweenMotionTest, JumpPeaksHalfwayThroughEachHopAndLandsExactlyOnTheEnd) {
    struct Case {
        int jumps;
        std::vector<int> apexFrames;  // of 60 frames (1 s)
    };
    // With n hops in 60 frames a hop takes 60 / n, and its top comes halfway: three hops of 20
    // frames peak at frames 10, 30 and 50.
    for (const Case& c : {Case{1, {30}}, Case{2, {15, 45}}, Case{3, {10, 30, 50}}}) {
        box->SetPosition({0.1f, 0.3f, -0.7f});
        // Start and end share the height 0.3, so each hop peaks at 0.3 + 1.5. The uneven
        // coordinates make rounding show if the landing is not exact.
        const Vector3 end(4.3f, 0.3f, 2.9f);
        Tween::Jump(box, end, 1.5f, c.jumps, 1.0f);
        const std::vector<float> heights = Track(60, [&] { return box->position().y; });
        for (int frame : c.apexFrames) {
            EXPECT_NEAR(heights[frame - 1], 0.3f + 1.5f, 1e-4f) << c.jumps << " jumps, frame " << frame;
            // The frames on either side must be lower, which pins the peak to this very frame.
            EXPECT_LT(heights[frame - 2], heights[frame - 1]);
            EXPECT_LT(heights[frame], heights[frame - 1]);
        }
        EXPECT_EQ(box->position(), end) << "lands exactly";
    }
}

TEST_F(TweenMotionTest, LocalJumpLandsOnItsLocalPointUnderAMovedParent) {
    Transform* plate = GameObject::Create("Plate")->transform();
    plate->SetPosition({10, 2, 0});
    box->SetParent(plate, true);
    const Vector3 slot(0, 0.35f, 0);
    Tween::LocalJump(box, slot, 0.5f, 1, 0.3f);
    // 0.3 s is 18 frames.
    engine.Step(18);
    EXPECT_EQ(box->localPosition(), slot);
    // The parent stands at x = 10 and the slot has x = 0, so a jump that took the slot for a world
    // point would end at 0.
    EXPECT_NEAR(box->position().x, 10.0f, 1e-5f);
}

TEST_F(TweenMotionTest, PunchScaleShakesAndReturnsExactlyToTheStartScale) {
    struct Case {
        Vector3 punch;
        float duration;
        int vibrato;
        float elasticity;
        Ease ease;
    };
    const Case cases[] = {
        {{0.1f, 0.1f, 0.1f}, 0.6f, 10, 1.0f, Ease::OutExpo},
        {{0.4f, 0.4f, 0.4f}, 0.41f, 1, 0.0f, Ease::OutQuad},
        {{0.3f, 0.0f, 0.2f}, 0.5f, 4, 0.5f, Ease::Linear},
    };
    for (const Case& c : cases) {
        // Three different values, so that a mix-up of axes would show in the final comparison.
        const Vector3 start(1.7f, 0.9f, 1.3f);
        box->SetLocalScale(start);
        Tween::PunchScale(box, c.punch, c.duration, c.vibrato, c.elasticity).SetEase(c.ease);
        // One frame more than the rounded-down length, to be past the end: 0.41 s gives 24.6, cut
        // to 24, plus 1 is 25.
        const int frames = static_cast<int>(c.duration * 60) + 1;
        const std::vector<float> xs = Track(frames, [&] { return box->localScale().x; });
        const float biggest = *std::max_element(xs.begin(), xs.end());
        const float smallest = *std::min_element(xs.begin(), xs.end());
        // Only a part of the punch is asked for, since frames may miss the peak and the ease
        // shifts it: the first case must pass 1.7 + 0.03.
        EXPECT_GT(biggest, start.x + c.punch.x * 0.3f) << "swings towards the punch";
        // Only the two extremes of elasticity have a fixed answer here; the case with 0.5 is not
        // checked for its lowest value.
        if (c.elasticity == 0) {
            EXPECT_GE(smallest, start.x) << "no swing beyond the start";
        }
        if (c.elasticity == 1) {
            EXPECT_LT(smallest, start.x) << "swings back beyond the start";
        }
        // Exact, so that repeated punches cannot make the scale drift.
        EXPECT_EQ(box->localScale(), start);
    }
}

TEST_F(TweenMotionTest, LoopsRestartOrRunBackAndCallBackOnceAtTheEnd) {
    struct Case {
        int loops;
        LoopType type;
        std::vector<float> expected;  // x after 15, 30, 45, 60, 75, 90 frames (0.5 s a loop)
    };
    const Case cases[] = {
        {3, LoopType::Yoyo, {0.5f, 1, 0.5f, 0, 0.5f, 1}},
        {2, LoopType::Yoyo, {0.5f, 1, 0.5f, 0, 0, 0}},
        {2, LoopType::Restart, {0.5f, 0, 0.5f, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        // The case before may have ended at x = 1.
        box->SetLocalPosition({0, 0, 0});
        int completions = 0;
        Tween::LocalMove(box, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
            // Counts once for the whole tween, not once a loop.
            ++completions;
        });
        for (size_t i = 0; i < c.expected.size(); ++i) {
            // Half a loop at a time. With yoyo the second loop runs backwards, so two loops end at
            // 0 and three end at 1; a restart loop goes back to 0 at frame 30 and ends at 1.
            engine.Step(15);
            // A restart loop shows its start value in the frame that begins it.
            EXPECT_NEAR(box->localPosition().x, c.expected[i], 1e-4f) << c.loops << " loops, step " << i;
        }
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenMotionTest, EndlessRestartRotationKeepsSpinning) {
    int completions = 0;
    // 0.33 s is 19.8 frames, so loops do not end on whole frames, and 600 frames hold about 30.3
    // of them.
    Tween spin = Tween::LocalRotate(box, {0, 50, 0}, 0.33f).SetLoops(-1).OnComplete([&] { ++completions; });
    float largest = 0;
    int restarts = 0;
    float previous = 0;
    for (int i = 0; i < 600; ++i) {
        engine.Step();
        // Without Signed, a reading slightly below zero would come out near 360 and fail the check
        // against 50.
        const float yaw = Signed(box->localEulerAngles().y);
        EXPECT_LE(yaw, 50.01f);
        // The yaw only rises within a loop, so a drop of more than one degree marks a new one.
        if (yaw < previous - 1) ++restarts;
        largest = std::max(largest, yaw);
        previous = yaw;
    }
    // Not 50, because the end of a loop usually falls between two frames.
    EXPECT_GT(largest, 49.0f);
    EXPECT_GE(restarts, 29) << "about 30 loops in 10 s";
    EXPECT_TRUE(spin.IsPlaying());
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenMotionTest, RotationModes) {
    Tween::LocalRotate(box, {0, 360, 0}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    engine.Step(30);
    EXPECT_NEAR(box->localEulerAngles().y, 180.0f, 0.5f) << "a whole turn is not the short way";
    // Lets the first tween finish, so that it does not write over the rotation set next.
    engine.Step(30);

    box->SetLocalRotation(EulerDegrees(0, 10, 0));
    // From 10 to 350 the short way is 20 degrees backwards: 0 at the middle and -10 at the end.
    Tween::Rotate(box, {0, 350, 0}, 1.0f).SetEase(Ease::Linear);
    engine.Step(30);
    EXPECT_NEAR(Signed(box->eulerAngles().y), 0.0f, 0.5f) << "the short way round through 0";
    engine.Step(30);
    EXPECT_NEAR(Signed(box->eulerAngles().y), -10.0f, 0.01f);

    box->SetLocalRotation(EulerDegrees(0, 30, 0));
    // The angle is added to the present rotation instead of replacing it: 30 + 90 = 120.
    Tween::LocalRotate(box, {0, 90, 0}, 1.0f, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
    engine.Step(60);
    EXPECT_NEAR(box->localEulerAngles().y, 120.0f, 0.01f);
}

TEST_F(TweenMotionTest, DelayHoldsTheStartAndTakesTheStartValueWhenItEnds) {
    box->SetLocalScale(Vector3(1));
    int done = 0;
    // 30 frames of delay, then 30 of movement, so the end comes in frame 60.
    Tween::Scale(box, 0.0f, 0.5f).SetDelay(0.5f).SetEase(Ease::OutExpo).OnComplete([&] { ++done; });
    engine.Step(15);
    box->SetLocalScale(Vector3(2));  // set during the delay: the tween starts from here
    engine.Step(15);
    EXPECT_NEAR(box->localScale().x, 2.0f, 1e-5f);
    // Frame 31, the first after the delay.
    engine.Step(1);
    EXPECT_LT(box->localScale().x, 2.0f);
    // Frame 59, one short of the end; the single step after it completes the tween.
    engine.Step(28);
    EXPECT_EQ(done, 0);
    engine.Step(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(box->localScale(), Vector3(0));
}

// Starts one tween from inside Update and notes the frames in which it began and completed.
class Starter : public Behaviour {
public:
    Transform* target = nullptr;
    int startFrame = -1;
    int doneFrame = -1;
    void Update() override {
        // startFrame also serves as the mark that the tween has been started, so later updates do
        // nothing.
        if (startFrame >= 0 || !target) return;
        startFrame = Time::frameCount();
        // The tween is bound to target, not to this component, which the call-back uses through
        // this; the component has to stay alive until the tween ends.
        Tween::Move(target, {1, 0, 0}, 0.5f).OnComplete([this] { doneFrame = Time::frameCount(); });
    }
};

TEST_F(TweenMotionTest, ATweenStartedDuringAFrameMovesFromTheNextOneAndEndsWhenAWaitWould) {
    auto* starter = GameObject::Create("Starter")->AddComponent<Starter>();
    // Set before the first step, since Update does nothing without a target.
    starter->target = box;
    engine.Step();  // Start, then the first Update
    ASSERT_EQ(starter->startFrame, 1);
    EXPECT_EQ(box->position(), Vector3(0)) << "not moved in the frame it was started";
    // More than the 30 frames needed, so that a late ending would be recorded and fail the exact
    // count below.
    engine.Step(40);
    EXPECT_EQ(starter->doneFrame - starter->startFrame, 30);
    EXPECT_EQ(box->position(), Vector3(1, 0, 0));
}

TEST_F(TweenMotionTest, FromTweensJumpToTheGivenValueAndComeBack) {
    box->SetLocalScale(Vector3(2));
    // The given value becomes the start and the present scale of 2 the end.
    Tween::Scale(box, Vector3(2.4f), 0.25f).From();
    EXPECT_EQ(box->localScale(), Vector3(2.4f)) << "at once";
    engine.Step(15);
    EXPECT_EQ(box->localScale(), Vector3(2));

    box->SetPosition({1, 1, 1});
    Tween::Move(box, {5, 1, 1}, 0.5f).From().SetEase(Ease::Linear);
    EXPECT_EQ(box->position(), Vector3(5, 1, 1));
    engine.Step(15);
    // Halfway from 5 back to 1.
    EXPECT_NEAR(box->position().x, 3.0f, 1e-4f);
    engine.Step(15);
    EXPECT_EQ(box->position(), Vector3(1, 1, 1));
}

// One field for each kind of value that Tween::To is tried with: float, integer, vector and
// colour.
class Gauge : public Behaviour {
public:
    float level = 0;
    int32_t count = 0;
    Vector3 offset{0};
    Color tint = Color::white();
};

TEST_F(TweenMotionTest, ValueTweensGoThroughGetterAndSetter) {
    auto* gauge = box->gameObject()->AddComponent<Gauge>();
    gauge->count = 10;
    gauge->tint = Color::black();
    // The first argument is the object the tween belongs to; the getter supplies the start value
    // and the setter receives each new one.
    Tween::To(gauge, [gauge] { return gauge->level; }, [gauge](float v) { gauge->level = v; }, 3.0f, 0.5f)
        .SetEase(Ease::Linear);
    Tween::To(gauge, [gauge] { return gauge->count; }, [gauge](int32_t v) { gauge->count = v; }, 20, 0.5f)
        .SetEase(Ease::Linear);
    Tween::To(gauge, [gauge] { return gauge->offset; }, [gauge](Vector3 v) { gauge->offset = v; },
              Vector3(0, 0.8f, 0), 0.3f)
        .SetEase(Ease::OutExpo);
    Tween::To(gauge, [gauge] { return gauge->tint; }, [gauge](Color c) { gauge->tint = c; }, Color::red(), 0.5f)
        .From();
    // From calls the setter straight away, before a frame has passed; the black read by the getter
    // becomes the end.
    EXPECT_EQ(gauge->tint, Color::red());
    engine.Step(15);
    EXPECT_NEAR(gauge->level, 1.5f, 1e-4f);
    // Halfway from 10 to 20, handed to the setter as a whole number.
    EXPECT_EQ(gauge->count, 15);
    engine.Step(15);
    EXPECT_EQ(gauge->level, 3.0f);
    EXPECT_EQ(gauge->count, 20);
    // Its 0.3 s were over after 18 of the 30 frames.
    EXPECT_EQ(gauge->offset, Vector3(0, 0.8f, 0));
    EXPECT_EQ(gauge->tint, Color::black());
}

TEST_F(TweenMotionTest, TimeScaleZeroHoldsTweensAndTheirDelays) {
    Tween moving = Tween::Move(box, {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
    // Never moves during the hold: its delay of 30 frames is only half used up when time stops.
    Tween waiting = Tween::Scale(box, 0.0f, 0.5f).SetDelay(0.5f);
    engine.Step(15);
    const Vector3 held = box->position();
    Time::SetTimeScale(0);
    engine.Step(120);
    EXPECT_EQ(box->position(), held);
    EXPECT_EQ(box->localScale(), Vector3(1));
    // Held by the time scale, which is not the same as paused: the tween still counts as playing.
    EXPECT_TRUE(moving.IsPlaying());
    Time::SetTimeScale(1);
    // 15 + 15 frames of running time: the move ends, and the delay of the other tween is just
    // over.
    engine.Step(15);
    EXPECT_EQ(box->position(), Vector3(1, 0, 0));
    EXPECT_TRUE(waiting.IsPlaying());
    Time::SetTimeScale(2);
    // At double speed 15 frames cover the 30 that the scaling takes.
    engine.Step(15);
    EXPECT_EQ(box->localScale(), Vector3(0)) << "twice as fast";
}

}  // namespace
}  // namespace bassline
