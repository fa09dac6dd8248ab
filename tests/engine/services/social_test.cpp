// The local social layer: call-backs come on the main thread in a later frame.
#include <gtest/gtest.h>

#include "engine/services/social.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

TEST(Social, StartUpEndsInALaterFrameAndThenCallsBack) {
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "start-up fails" : "start-up succeeds");
        test::TestEngine engine;
        engine->GetSystem<SocialSystem>()->failStartUp = fails;
        int done = 0;
        bool initializedInCallBack = false;
        Social::Init(
            [&] {
                ++done;
                initializedInCallBack = Social::IsInitialized();
            },
            nullptr);
        EXPECT_EQ(done, 0) << "not inside the call";
        EXPECT_FALSE(Social::IsInitialized());
        engine.Step();
        EXPECT_EQ(done, 1);
        EXPECT_EQ(initializedInCallBack, !fails);
        engine.Step(3);
        EXPECT_EQ(done, 1);
        Social::ActivateApp();
        EXPECT_EQ(Social::activationCount(), 1);
    }
}

TEST(Social, TheVisibilityCallBackFollowsTheServicesScreens) {
    test::TestEngine engine;
    std::vector<bool> shown;
    Social::Init(nullptr, [&](bool isShown) { shown.push_back(isShown); });
    Social::SetGameShown(false);
    Social::SetGameShown(true);
    EXPECT_TRUE(shown.empty());
    engine.Step();
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace bassline
