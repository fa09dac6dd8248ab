// The autoplay follows the tutorial by the leg it is on, not by the tutorial's step count: with
// the count scrambled every frame (as a tutorial with other steps would count them) it still
// walks every leg, in order, to the end.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/scene/scene_manager.h"
#include "game/autoplay/autoplay.h"
#include "game/ui/tutorial.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

TEST(AutoplayTutorial, FollowsTheLegsWhateverTheStepCountSays) {
    test::TestEngineOptions options;
    options.freshPlayer = true;
    test::TestEngine engine(options);
    AddAutoplay(engine.engine());
    engine->scenes().LoadNow(0);
    std::vector<ETutorialPhase> legs;
    Tutorial* tutorial = nullptr;
    while (Time::time() < 150 && !(tutorial && tutorial->isTutorialOver)) {
        engine.Step();
        if (!tutorial) tutorial = Scene::FindObjectOfType<Tutorial>();
        if (!tutorial || !tutorial->IsRunning()) continue;
        tutorial->step = (Time::frameCount() * 7) % 40 - 10;  // nothing the autoplay may lean on
        if (legs.empty() || legs.back() != tutorial->phase) legs.push_back(tutorial->phase);
    }
    ASSERT_TRUE(tutorial);
    EXPECT_TRUE(tutorial->isTutorialOver) << "stuck in phase " << static_cast<int>(tutorial->phase);
    EXPECT_EQ(legs, (std::vector<ETutorialPhase>{ETutorialPhase::Jukebox, ETutorialPhase::DjBooth, ETutorialPhase::Bar,
                                                 ETutorialPhase::Table}));
}

}  // namespace
}  // namespace bassline
