// Particle systems from a scene file through the frame loop: steady emission, bursts, cycles,
// stopping, clearing, activation and the space particles live in.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/fx/particle_system.h"
#include "engine/scene/scene_manager.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

// Loads the effects scene afresh for each test and looks up three systems with different settings:
// vomit waits for Play, bubble is a one-shot burst that plays on activation, and lights loops and
// leaves its particles in world space. The scene owns them; the pointers are only borrowed.
class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystemTest() {
        engine.LoadFile("scenes/effects.json");
        vomit = test::Find<ParticleSystem>("Customer/Vomit");
        bubble = test::Find<ParticleSystem>("Customer/Bubble");
        lights = test::Find<ParticleSystem>("Customer/Lights");
    }
    // As a member it is built before the constructor body runs, so the engine is up when the scene
    // is loaded.
    test::TestEngine engine{{.contentDir = test::FixtureContent("fx")}};
    ParticleSystem* vomit = nullptr;
    ParticleSystem* bubble = nullptr;
    ParticleSystem* lights = nullptr;
};

TEST_F(ParticleSystemTest, EmitsAtItsRateUntilStoppedAndLiveParticlesRunOut) {
    EXPECT_FALSE(vomit->isPlaying()) << "plays only when asked";
    engine.Step(30);
    EXPECT_EQ(vomit->particleCount(), 0u);

    vomit->Play();
    // Sixty frames are one second. Accepting 9 or 10 keeps the check independent of the exact
    // frame in which the tenth particle appears.
    engine.Step(60);
    EXPECT_GE(vomit->particleCount(), 9u);
    EXPECT_LE(vomit->particleCount(), 10u);
    for (const Particle& p : vomit->particles()) {
        EXPECT_NEAR(p.position.x, 0.0f, 1e-5f) << "a cone of 0 sends them straight up";
        // Height is speed times age, so 0.5 s gives 1 m. One frame of travel is 2 / 60 = 0.033,
        // within the tolerance.
        EXPECT_NEAR(p.position.y, 2 * p.age, 0.05f);
    }

    vomit->Stop();
    EXPECT_FALSE(vomit->isPlaying());
    // Stop keeps the live particles, so the count may only fall from here.
    const size_t live = vomit->particleCount();
    engine.Step(1);
    EXPECT_LE(vomit->particleCount(), live) << "no new particles";
    engine.Step(60);
    EXPECT_EQ(vomit->particleCount(), 0u) << "the live ones ran out";

    vomit->Play();
    engine.Step(30);
    EXPECT_GT(vomit->particleCount(), 0u);
    vomit->Stop();
    // Clear removes at once; no frame runs before the count is read.
    vomit->Clear();
    EXPECT_EQ(vomit->particleCount(), 0u) << "stop and clear leaves nothing";
}

TEST_F(ParticleSystemTest, ABurstOfAOneShotSystemFadesAndThenTheSystemStopsItself) {
    ASSERT_TRUE(bubble->isPlaying()) << "played on activation";
    engine.Step();
    EXPECT_EQ(bubble->particleCount(), 20u);
    engine.Step(30);
    EXPECT_FALSE(bubble->isEmitting()) << "its half second is over";
    EXPECT_TRUE(bubble->isPlaying()) << "while particles live";
    // The burst came in the first frame and is now 30 frames old: 0.5 s of a 0.8 s life leaves an
    // alpha of 1 - 0.625 = 0.375. One frame is worth about 0.021, so the tolerance also pins the
    // frame of emission.
    EXPECT_NEAR(bubble->particles().front().color.a, 1 - 30.0f / 60 / 0.8f, 0.02f) << "fades to its end colour";
    // Now 60 frames old, past the 0.8 s life. With emission over and nothing alive, isPlaying
    // turns false without a call to Stop.
    engine.Step(30);
    EXPECT_EQ(bubble->particleCount(), 0u);
    EXPECT_FALSE(bubble->isPlaying());
}

TEST_F(ParticleSystemTest, LoopingBurstsRepeatEachCycleUpToTheCap) {
    engine.Step();
    EXPECT_EQ(lights->particleCount(), 5u);
    engine.Step(30);
    EXPECT_EQ(lights->particleCount(), 10u);
    // A third burst of 5 would make 15, so the cap cuts it short at 12.
    engine.Step(30);
    EXPECT_EQ(lights->particleCount(), 12u) << "maxParticles";
}

TEST_F(ParticleSystemTest, WorldParticlesStayWhereTheyWereEmittedAndLocalOnesFollow) {
    vomit->Play();
    // Long enough for the rate of about ten per second to have emitted a particle; front() needs
    // one.
    engine.Step(10);
    engine.Step();
    const Vector3 lightBefore = lights->WorldPosition(lights->particles().front());
    const Vector3 vomitBefore = vomit->WorldPosition(vomit->particles().front());
    // No frame runs between the two readings, so only the transform can account for a difference.
    // The expected shift of 5 relies on Customer standing at x = 0 before.
    SceneManager::GetActiveScene().FindByPath("Customer")->transform()->SetPosition({5, 0, 0});
    EXPECT_EQ(lights->WorldPosition(lights->particles().front()), lightBefore);
    EXPECT_NEAR(vomit->WorldPosition(vomit->particles().front()).x, vomitBefore.x + 5, 1e-4f);
}

TEST_F(ParticleSystemTest, DeactivationClearsAndActivationPlaysAgain) {
    engine.Step();
    GameObject* object = bubble->gameObject();
    // Takes effect immediately, without a frame in between, and the frames stepped while inactive
    // must emit nothing.
    object->SetActive(false);
    EXPECT_FALSE(bubble->isPlaying());
    EXPECT_EQ(bubble->particleCount(), 0u);
    engine.Step(5);
    EXPECT_EQ(bubble->particleCount(), 0u);
    // Playback starts over from the beginning, so the whole burst of 20 comes again.
    object->SetActive(true);
    engine.Step();
    EXPECT_EQ(bubble->particleCount(), 20u);
}

TEST_F(ParticleSystemTest, TimeScaleZeroHoldsParticles) {
    engine.Step();
    Time::SetTimeScale(0);
    const float age = bubble->particles().front().age;
    // At normal speed 120 frames are 2 s, well past the 0.8 s life. The exact comparison of ages
    // means not even a tiny step gets through.
    engine.Step(120);
    EXPECT_EQ(bubble->particles().front().age, age);
    EXPECT_EQ(bubble->particleCount(), 20u);
}

}  // namespace
}  // namespace bassline
