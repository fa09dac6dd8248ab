// A tween's life: bound to its target, kept or killed, paused and restarted, killed from its own
// call-back, and handles that stay safe after the tween is gone.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/content/component_registry.h"
#include "engine/content/content_error.h"
#include "engine/core/behaviour.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

// A target that is no Transform: its plain float is animated through a getter and a setter.
class Gauge : public Behaviour {
public:
    float level = 0;
};

class TweenLifetimeTest : public ::testing::Test {
protected:
    // Members are initialised in the order of declaration, so the engine has to come first: the
    // objects below are created in it.
    test::TestEngine engine;
    GameObject* holder = GameObject::Create("Holder");
    GameObject* item = GameObject::Create("Item", holder->transform());
    Transform* box = item->transform();
};

TEST_F(TweenLifetimeTest, ATweenDiesWithItsTargetAndNeverCallsBackAfterIt) {
    struct Case {
        const char* name;
        // Takes the counter by reference, since the completion call-back raises it, and returns
        // the handle that is checked after the target is gone.
        std::function<Tween(int&)> start;
        std::function<void()> destroy;
    };
    Gauge* gauge = nullptr;
    GameObject* owner = nullptr;
    // The lambdas capture by reference, so they see the objects that exist when they are called,
    // not those from when this table is built.
    const Case cases[] = {
        {"target object", [&](int& n) { return Tween::Move(box, {1, 0, 0}, 0.5f).OnComplete([&n] { ++n; }); },
         [&] { Destroy(item); }},
        {"parent of the target", [&](int& n) { return Tween::Scale(box, 2.0f, 0.5f).OnComplete([&n] { ++n; }); },
         [&] { Destroy(holder); }},
        {"target component",
         [&](int& n) {
             gauge = item->AddComponent<Gauge>();
             // The getter and setter hold their own copy of the pointer, so they do not depend on
             // the local variable, which changes when a case starts.
             return Tween::To(gauge, [g = gauge] { return g->level; }, [g = gauge](float v) { g->level = v; }, 1.0f,
                              0.5f)
                 .OnComplete([&n] { ++n; });
         },
         [&] { Destroy(gauge); }},
        {"linked owner",
         [&](int& n) {
             // The owner is no relative of the box, so only the link can end this tween.
             owner = GameObject::Create("Owner");
             return Tween::Move(box, {1, 0, 0}, 0.5f).SetLink(owner).OnComplete([&n] { ++n; });
         },
         [&] { Destroy(owner); }},
    };
    for (const Case& c : cases) {
        // The case before may have destroyed these objects, so each case starts with new ones.
        holder = GameObject::Create("Holder");
        item = GameObject::Create("Item", holder->transform());
        box = item->transform();
        int calls = 0;
        Tween tween = c.start(calls);
        // Ten frames are a third of the 0.5 seconds, so the tween is well under way when its
        // target goes.
        engine.Step(10);
        c.destroy();
        engine.Step();  // freed at the end of this frame
        EXPECT_FALSE(tween.IsActive()) << c.name;
        tween.Restart().SetLoops(3).Complete();  // a gone tween ignores everything
        // Twice the length of the tween: had it survived, it would have completed and raised the
        // counter by now.
        engine.Step(60);
        EXPECT_EQ(calls, 0) << c.name;
        EXPECT_EQ(Tweens::ActiveCount(), 0) << c.name;
    }
}

TEST_F(TweenLifetimeTest, SceneChangeDropsTheTweensOfItsObjects) {
    int calls = 0;
    Tween::Move(box, {1, 0, 0}, 0.5f).OnComplete([&] { ++calls; });
    engine.LoadFile("scenes/first.json");
    engine.Step(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenLifetimeTest, KillingAndStartingTweensFromACompletionCallBackIsSafe) {
    Transform* other = GameObject::Create("Other")->transform();
    int firstCalls = 0, secondCalls = 0, laterCalls = 0;
    // Both handles are declared before either tween starts, because the call-back captures them by
    // reference and uses them when it runs.
    Tween second;
    Tween first;
    // Without SetAutoKill(false) the tween could end by itself on completion, and the Kill inside
    // the call-back would prove nothing.
    first = Tween::Move(box, {1, 0, 0}, 0.5f).SetAutoKill(false).OnComplete([&] {
        ++firstCalls;
        // The lines after this one still use the captures, so the running call-back has to outlive
        // its own replacement.
        first.OnComplete([] {});  // replaces the running call-back
        first.Kill();
        second.Kill();  // finishes later in this same pass: it must not call back
        Tweens::Kill(other);
        Tween::Move(box, {2, 0, 0}, 0.5f).OnComplete([&] { ++laterCalls; });
    });
    second = Tween::Move(other, {1, 0, 0}, 0.5f).OnComplete([&] { ++secondCalls; });
    // Thirty frames are 0.5 seconds, so both tweens reach their end in the same pass, the first
    // one before the second.
    engine.Step(30);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(box->position(), Vector3(1, 0, 0)) << "the new tween waits for the next frame";
    engine.Step(30);
    EXPECT_EQ(laterCalls, 1);
    EXPECT_EQ(box->position(), Vector3(2, 0, 0));
}

TEST_F(TweenLifetimeTest, AKeptPausedPulseReplaysOnlyWhenNotPlaying) {
    holder->transform()->SetLocalScale(Vector3(1));
    Transform* parent = holder->transform();
    // From() makes the given 1.2 the start and the present scale of 1 the end.
    Tween pulse = Tween::Scale(parent, parent->localScale() * 1.2f, 0.25f).From().SetAutoKill(false).Pause();
    auto replay = [&] {
        if (!pulse.IsPlaying()) pulse.Restart();
    };
    engine.Step(30);
    EXPECT_TRUE(pulse.IsActive());
    EXPECT_FALSE(pulse.IsPlaying());
    EXPECT_EQ(parent->localScale(), Vector3(1.2f)) << "paused at its start";

    replay();
    engine.Step(5);
    const float midway = parent->localScale().x;
    EXPECT_LT(midway, 1.2f);
    // A restart here would throw the scale back to 1.2, and one frame later it would still lie
    // above midway.
    replay();  // still playing: not restarted
    engine.Step();
    EXPECT_LT(parent->localScale().x, midway);
    // 5 + 1 + 10 frames are 16, one more than the 15 that 0.25 seconds take.
    engine.Step(10);
    EXPECT_EQ(parent->localScale(), Vector3(1));
    EXPECT_TRUE(pulse.IsActive()) << "kept after completion";
    EXPECT_TRUE(pulse.IsComplete());
    EXPECT_FALSE(pulse.IsPlaying());

    replay();
    // No frame has passed since the restart, so Restart itself must apply the start value.
    EXPECT_EQ(parent->localScale(), Vector3(1.2f)) << "back at the start at once";
    EXPECT_TRUE(pulse.IsPlaying());
    engine.Step(15);
    EXPECT_EQ(parent->localScale(), Vector3(1));

    Tween once = Tween::Scale(parent, 2.0f, 0.25f);
    engine.Step(15);
    EXPECT_FALSE(once.IsActive()) << "auto-kill is on by default";
    // The handle names a tween that is gone, so the scale stays at 2 instead of jumping back to 1.
    once.Restart();
    EXPECT_EQ(parent->localScale(), Vector3(2));
}

TEST_F(TweenLifetimeTest, PausePlayAndComplete) {
    int calls = 0;
    Tween move = Tween::Move(box, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++calls; });
    engine.Step(15);
    move.Pause();
    engine.Step(60);
    // With a linear ease, 15 of 30 frames are half the way, and the 60 paused frames add nothing.
    EXPECT_NEAR(box->localPosition().x, 0.5f, 1e-4f);
    EXPECT_FALSE(Tweens::IsTweening(box)) << "a paused tween is not running";
    move.Play();
    EXPECT_TRUE(Tweens::IsTweening(box));
    engine.Step(5);
    // At 20 of 30 frames the box is still on its way. Complete jumps to the end and calls back at
    // once, without a frame; auto-kill then removes the tween, so the second Complete does
    // nothing.
    move.Complete();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(box->localPosition(), Vector3(1, 0, 0));
    EXPECT_FALSE(move.IsActive());
    move.Complete();
    engine.Step(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenLifetimeTest, IsTweeningAndKillByTarget) {
    Transform* text = GameObject::Create("MoneyText", holder->transform())->transform();
    Transform* parent = holder->transform();
    int pops = 0;
    auto pop = [&] {
        // Without this guard a pop begun midway would take the enlarged scale of that moment as
        // its end, and the parent would not return to 1.
        if (Tweens::IsTweening(parent)) return;
        ++pops;
        Tween::Scale(parent, parent->localScale() * 1.1f, 0.25f).From();
    };
    pop();
    pop();
    engine.Step(5);
    pop();
    EXPECT_EQ(pops, 1);
    // The parent's tween moves the child along with it but does not count as a tween of the child.
    EXPECT_FALSE(Tweens::IsTweening(text));
    engine.Step(10);
    EXPECT_FALSE(Tweens::IsTweening(parent));
    EXPECT_EQ(parent->localScale(), Vector3(1));
    pop();
    EXPECT_EQ(pops, 2);

    int calls = 0;
    Tween::Move(text, {1, 0, 0}, 0.5f).OnComplete([&] { ++calls; });
    Tween::Rotate(text, {0, 90, 0}, 0.5f).OnComplete([&] { ++calls; });
    // Kill returns how many tweens it ended, here the move and the rotation.
    EXPECT_EQ(Tweens::Kill(text), 2);
    EXPECT_FALSE(Tweens::IsTweening(text));
    engine.Step(60);
    EXPECT_EQ(calls, 0);
    // No frame ran between start and kill, so the text has not moved; killing does not jump to the
    // end as Complete does.
    EXPECT_EQ(text->localPosition(), Vector3(0));
}

TEST_F(TweenLifetimeTest, HandlesThatNameNoTweenDoNothing) {
    Tween none;
    none.SetEase(Ease::Linear).SetDelay(1).SetLoops(2).SetAutoKill(false).From().Pause().Play().Restart();
    none.Complete();
    none.Kill();
    EXPECT_FALSE(none.IsActive());
    EXPECT_FALSE(none.IsPlaying());

    Debug::Capture log;
    Tween orphan = Tween::Move(nullptr, {1, 0, 0}, 1);
    // A null target gives an error in the log and an inactive handle, so the caller can go on
    // chaining calls.
    EXPECT_FALSE(orphan.IsActive());
    EXPECT_TRUE(log.Contains("Tween::Move: no target", LogLevel::Error));

    // A handle from an earlier engine never names a tween of the next one.
    Tween old = Tween::Move(box, {1, 0, 0}, 1).SetAutoKill(false);
    engine.Restart();
    Transform* fresh = GameObject::Create("Fresh")->transform();
    Tween::Move(fresh, {1, 0, 0}, 1);
    EXPECT_FALSE(old.IsActive());
    old.Complete();
    // Had the old handle matched the new engine's tween, Complete would have moved this object to
    // (1, 0, 0).
    EXPECT_EQ(fresh->position(), Vector3(0));
}

class PulseSettings : public Behaviour {
public:
    // The default differs from the OutExpo expected below, so the test can tell a value read from
    // content from an untouched field.
    Ease ease = Ease::OutQuad;
    template <class V>
    void Visit(V& v) {
        v("ease", ease);
    }
};

TEST(TweenContentTest, EasesAreNamedInContentAndABadNameSaysWhere) {
    test::TestEngine engine({.contentDir = test::FixtureContent("tween")});
    engine->registry().Add<PulseSettings>("PulseSettings");
    engine.LoadFile("scenes/eases.json");
    auto* settings = Scene::FindObjectOfType<PulseSettings>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->ease, Ease::OutExpo);
    try {
        engine.LoadFile("scenes/bad_ease.json");
        // Reached only when the load does not throw.
        FAIL() << "a bad ease name loads";
    } catch (const ContentError& e) {
        EXPECT_NE(e.file().find("bad_ease.json"), std::string::npos) << e.what();
        EXPECT_EQ(e.objectPath(), "Sign/Price");
        // The field is the registered component name joined with the name that Visit gives it.
        EXPECT_EQ(e.field(), "PulseSettings.ease");
        // The bad name is OutQuad with one letter too many, so it must be refused and not matched
        // by its beginning, and the message has to quote it.
        EXPECT_NE(std::string(e.what()).find("OutQuadd"), std::string::npos);
    }
}

}  // namespace
}  // namespace bassline
