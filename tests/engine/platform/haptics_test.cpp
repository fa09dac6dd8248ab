/*
 * Checks how a haptic pulse travels: the static Haptics calls reach the running engine, which
 * counts the pulse, tells the pulsed() listeners and plays it on a motor if one was given. The
 * switch set by SetEnabled stands before all three. Tests that send pulses build their own
 * TestEngine first, since counters and listeners belong to that engine and not to the process.
 */
#include "engine/platform/haptics.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/test_engine.h"

namespace bassline {
namespace {

struct ShakeLog {
    std::vector<HapticPulse> pulses;
    void OnPulse(HapticPulse pulse) { pulses.push_back(pulse); }
};

TEST(Haptics, PulsesAreCountedAnnouncedAndStartFromZeroInEachEngine) {
    test::TestEngine engine;
    ShakeLog shakes;
    Haptics::pulsed()->Add(&shakes, &ShakeLog::OnPulse);
    Haptics::LightImpact();
    Haptics::LightImpact();
    Haptics::Warning();
    EXPECT_EQ(Haptics::lightImpactCount(), 2);
    EXPECT_EQ(Haptics::warningCount(), 1);
    EXPECT_EQ(shakes.pulses,
              (std::vector<HapticPulse>{HapticPulse::LightImpact, HapticPulse::LightImpact, HapticPulse::Warning}));

    engine.Restart();
    EXPECT_EQ(Haptics::lightImpactCount(), 0);
    EXPECT_EQ(Haptics::warningCount(), 0);
    // Without this pulse the size check below would pass even with the old listener still
    // attached.
    Haptics::Warning();
    EXPECT_EQ(shakes.pulses.size(), 3u);  // the old engine's listeners went with it
}

TEST(Haptics, PulsesAreDroppedWhileTheSwitchIsOff) {
    test::TestEngine engine;
    ShakeLog shakes;
    Haptics::pulsed()->Add(&shakes, &ShakeLog::OnPulse);
    Haptics::SetEnabled(false);
    EXPECT_FALSE(Haptics::enabled());
    Haptics::Warning();
    Haptics::LightImpact();
    EXPECT_EQ(Haptics::warningCount(), 0);
    EXPECT_TRUE(shakes.pulses.empty());
    Haptics::SetEnabled(true);
    // A count of 1 afterwards shows the warning dropped above was not kept and replayed, which
    // would make it 2.
    Haptics::Warning();
    EXPECT_EQ(Haptics::warningCount(), 1);
}

// The machine's vibration motor (none here): what it was given to play.
struct Motor : HapticDevice {
    // Borrowed from the test, which reads it after the motor itself has moved into the
    // HapticsSystem.
    std::vector<HapticPulse>* played;
    explicit Motor(std::vector<HapticPulse>* log) : played(log) {}
    void Play(HapticPulse pulse) override { played->push_back(pulse); }
    const std::string& name() const override { return label; }
    // Kept as a member because name() returns a reference, which must outlive the call.
    std::string label = "motor";
};

TEST(Haptics, PulsesPlayOnTheMotorAsATapAndALongerWarningWhileTheSwitchIsOn) {
    test::TestEngine engine;
    std::vector<HapticPulse> played;
    auto& haptics = *engine.engine().GetSystem<HapticsSystem>();
    haptics.SetDevice(std::make_unique<Motor>(&played));
    Haptics::LightImpact();
    Haptics::Warning();
    Haptics::SetEnabled(false);
    Haptics::Warning();
    EXPECT_EQ(played, (std::vector<HapticPulse>{HapticPulse::LightImpact, HapticPulse::Warning}));
    EXPECT_EQ(haptics.played(), 2);
    EXPECT_EQ(Haptics::lightImpactCount(), 1) << "counted as without a motor";
    // Only the order of the two rumbles is checked, so either can be retuned as long as the
    // warning stays longer and stronger.
    EXPECT_LT(RumbleOf(HapticPulse::LightImpact).milliseconds, RumbleOf(HapticPulse::Warning).milliseconds);
    EXPECT_LT(RumbleOf(HapticPulse::LightImpact).strength, RumbleOf(HapticPulse::Warning).strength);
}

TEST(Haptics, WithoutAMotorTheDeviceIsNullAndSaysWhy) {
    std::string why;
    const std::unique_ptr<HapticDevice> motor = OpenSdlHapticDevice(&why);
    if (motor) GTEST_SKIP() << "this machine has a vibration motor: " << motor->name();
    EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace bassline
