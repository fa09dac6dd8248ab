// Easing curves: exact end points, the shapes that must not turn back, and content names.
#include <gtest/gtest.h>

#include <string>

#include "engine/tween/ease.h"

namespace bassline {
namespace {

// The null pointer carries only a type, which selects the table for Ease. The entries are pairs of
// name and value.
const auto& Names() { return EnumTableOf(static_cast<Ease*>(nullptr)).entries; }

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Relies on InOutFlash being the last enumerator: an ease added behind it needs this line
    // changed as well as a table entry.
    ASSERT_EQ(Names().size(), static_cast<size_t>(Ease::InOutFlash) + 1) << "every ease has a content name";
    for (const auto& [name, ease] : Names()) {
        // Compared exactly, not nearly, so that a tween can land on its end value without a
        // rounding remainder.
        EXPECT_EQ(EaseValue(ease, 0), 0.0f) << name;
        EXPECT_EQ(EaseValue(ease, 1), 1.0f) << name;
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f) << name << " clamps below";
        EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f) << name << " clamps above";
    }
}

// Leaves out the back, elastic, bounce and flash families, which turn back on purpose and have
// their own checks below or only the end-point check.
TEST(EaseTest, PlainCurvesRiseWithoutTurningBackAndKeepTheirSide) {
    struct Case {
        Ease ease;
        int side;  // -1: below the line at t = 0.25 (starts slow), +1: above (starts fast), 0: either
    };
    const Case cases[] = {
        {Ease::Linear, 0},     {Ease::InSine, -1},    {Ease::OutSine, 1},   {Ease::InOutSine, -1},
        {Ease::InQuad, -1},    {Ease::OutQuad, 1},    {Ease::InOutQuad, -1}, {Ease::InCubic, -1},
        {Ease::OutCubic, 1},   {Ease::InOutCubic, -1}, {Ease::InQuart, -1},  {Ease::OutQuart, 1},
        {Ease::InOutQuart, -1}, {Ease::InQuint, -1},  {Ease::OutQuint, 1},  {Ease::InOutQuint, -1},
        {Ease::InExpo, -1},    {Ease::OutExpo, 1},    {Ease::InOutExpo, -1}, {Ease::InCirc, -1},
        {Ease::OutCirc, 1},    {Ease::InOutCirc, -1},
    };
    for (const Case& c : cases) {
        const std::string name(EnumTableOf(static_cast<Ease*>(nullptr)).NameOf(c.ease));
        // Starting from 0 makes the first comparison reject negative values too.
        float previous = 0;
        for (int i = 1; i <= 1000; ++i) {
            const float v = EaseValue(c.ease, static_cast<float>(i) / 1000);
            ASSERT_GE(v, previous) << name << " at " << i;
            ASSERT_LE(v, 1.0f) << name;
            previous = v;
        }
        // InQuad gives 0.25 * 0.25 = 0.0625, below the line; OutQuad gives 1 - 0.75 * 0.75 =
        // 0.4375, above it. The in-out curves start slowly and count as below.
        const float quarter = EaseValue(c.ease, 0.25f);
        if (c.side < 0) {
            EXPECT_LT(quarter, 0.25f) << name;
        }
        if (c.side > 0) {
            EXPECT_GT(quarter, 0.25f) << name;
        }
    }
    EXPECT_NEAR(EaseValue(Ease::OutQuad, 0.5f), 0.75f, 1e-6f);
    EXPECT_NEAR(EaseValue(Ease::InOutQuad, 0.5f), 0.5f, 1e-6f);
    // 1 - 2^(-10 * 0.3) = 0.875, just over the bound.
    EXPECT_GT(EaseValue(Ease::OutExpo, 0.3f), 0.87f) << "out-expo is nearly there early";
}

TEST(EaseTest, OvershootingCurvesLeaveTheRangeOnTheWay) {
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);
    EXPECT_GT(EaseValue(Ease::OutElastic, 0.15f), 1.0f);
    // The first arc is 7.5625 * t * t, and 2.75 * 2.75 = 7.5625, so it reaches 1 at t = 1 / 2.75.
    EXPECT_NEAR(EaseValue(Ease::OutBounce, 1 / 2.75f), 1.0f, 1e-5f) << "first landing";
}

TEST(EaseTest, FlashBlinksUpDownAndUp) {
    for (Ease flash : {Ease::Flash, Ease::InFlash, Ease::OutFlash, Ease::InOutFlash}) {
        EXPECT_NEAR(EaseValue(flash, 1.0f / 3), 1.0f, 1e-4f) << "first flash at full";
        EXPECT_NEAR(EaseValue(flash, 2.0f / 3), 0.0f, 1e-4f) << "dark again";
        EXPECT_GT(EaseValue(flash, 0.3f), EaseValue(flash, 0.5f)) << "goes down in the middle";
    }
    // Halfway between full at 1/3 and dark at 2/3. The other three are only checked for falling
    // there, not for this value.
    EXPECT_NEAR(EaseValue(Ease::Flash, 0.5f), 0.5f, 1e-5f);
}

}  // namespace
}  // namespace bassline
