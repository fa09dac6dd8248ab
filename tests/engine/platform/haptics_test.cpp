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
    Haptics::Warning();
    EXPECT_EQ(Haptics::warningCount(), 1);
}

}  // namespace
}  // namespace bassline
