// The guide, followed the way a player without a map would: a finger on the joystick steered
// from the player towards the guide's target as the state dump shows it, never towards a
// station it knows of. From the first run's logo it completes the tutorial; after it, the DJ
// booth's hints lead to the jukebox, then the booth, and nowhere once the music plays.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/store/state_dump.h"
#include "engine/scene/scene_manager.h"
#include "game/stations/dj_set.h"
#include "game/ui/guide.h"
#include "game/ui/guide_target.h"
#include "game/ui/target_indicator.h"
#include "game/ui/tutorial.h"
#include "game/ui/ui_manager.h"
#include "support/injected_pointer.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

using nlohmann::json;

// A finger that reads the dump every fifth of a second and drags the joystick towards the
// guide's target, lifting when there is none, when it is there or while input is off.
class GuideFollower {
public:
    explicit GuideFollower(test::TestEngine& engine) : engine_(engine) {}

    // Follows for up to `seconds` of game time, or until `done` holds.
    template <class Done>
    bool FollowUntil(Done done, float seconds) {
        const float end = Time::time() + seconds;
        while (Time::time() < end) {
            if (done()) return true;
            Steer(DumpState(engine_.engine()));
            engine_.Step(12);
        }
        return done();
    }
    int targetsSeen = 0;  // dumps in which the guide had a target
    int edgeMarkerChecks = 0;  // of those, the times its target was off screen and the edge marker pointed at it

private:
    static const json* Find(const json& dump, const std::string& path) {
        for (const json& object : dump["objects"])
            if (object["path"] == path) return &object;
        return nullptr;
    }
    static const json* FindComponent(const json& dump, const std::string& type, std::string* path = nullptr) {
        for (const json& object : dump["objects"])
            if (object["components"].contains(type)) {
                if (path) *path = object["path"];
                return &object["components"][type];
            }
        return nullptr;
    }
    void Lift() {
        if (!down_) return;
        pointer_.Up();
        down_ = false;
    }
    void Steer(const json& dump) {
        const json* guide = FindComponent(dump, "Guide");
        const json* player = Find(dump, "Player");
        if (!guide || !player) return Lift();
        const json& target = (*guide)["targetPosition"];
        if (target.is_null() || !player->at("components")["PlayerMovement"]["isInputEnabled"].get<bool>()) return Lift();
        ++targetsSeen;
        CheckEdgeMarker(dump, (*guide)["target"]);
        const float dx = target[0].get<float>() - (*player)["position"][0].get<float>();
        const float dz = target[2].get<float>() - (*player)["position"][2].get<float>();
        if (std::hypot(dx, dz) < 0.5f) return Lift();
        // The stick turns with the camera's heading (degrees clockwise from +z).
        const json* follow = FindComponent(dump, "CameraFollow");
        const float yaw = follow ? (*follow)["yaw"].get<float>() : 0.0f;
        const float angle = std::atan2(dz, dx) + yaw * 0.017453292f;
        const Vector2 press{540, 900};
        if (!down_) {
            pointer_.Down(press);
            engine_.Step(2);
            down_ = true;
        }
        wobble_ = 1 - wobble_;  // a finger is never quite still
        pointer_.Move(press + Vector2(std::cos(angle), std::sin(angle)) * 300.0f + Vector2(wobble_, 0));
    }
    // While the guide's target is off screen, the display's edge marker points at it.
    void CheckEdgeMarker(const json& dump, const json& mark) {
        std::string path;
        const json* indicator = FindComponent(dump, "TargetIndicator", &path);
        ASSERT_TRUE(indicator);
        const json* object = Find(dump, path);
        if (!(*object)["active"].get<bool>() || !(*indicator)["outOfSight"].get<bool>()) return;
        EXPECT_EQ((*indicator)["target"], mark) << "at " << dump["time"];
        EXPECT_TRUE(Find(dump, path + "/OffScreen")->at("active").get<bool>());
        ++edgeMarkerChecks;
    }

    test::TestEngine& engine_;
    test::InjectedPointer pointer_;
    bool down_ = false;
    float wobble_ = 0;
};

TEST(GuideFollowed, AFirstRunFollowingOnlyTheGuideCompletesTheTutorial) {
    test::TestEngineOptions options;
    options.freshPlayer = true;
    test::TestEngine engine(options);
    engine->scenes().LoadNow(0);
    GuideFollower finger(engine);
    const bool over = finger.FollowUntil(
        [] {
            const Tutorial* tutorial = Scene::FindObjectOfType<Tutorial>();
            return tutorial && tutorial->isTutorialOver;
        },
        150);
    const Tutorial* tutorial = Scene::FindObjectOfType<Tutorial>();
    ASSERT_TRUE(tutorial);
    EXPECT_TRUE(over) << "stuck at step " << tutorial->step << " at " << Time::time() << " s";
    EXPECT_GT(finger.targetsSeen, 0);
    EXPECT_GT(finger.edgeMarkerChecks, 0) << "a leg began with its station out of sight";
}

TEST(GuideFollowed, AfterTheTutorialTheBoothsHintsLeadToARecordThenToTheBoothThenNowhere) {
    test::TestEngine engine;  // the tutorial done before
    engine->scenes().LoadNow(2);
    engine.Step(2);
    const Guide* guide = Scene::FindObjectOfType<Guide>();
    const DJSet* booth = Scene::FindObjectOfType<DJSet>();
    ASSERT_TRUE(guide && booth);
    // The music is off from the start: the jukebox's hint shows within a frame or two.
    ASSERT_TRUE(engine.StepUntil([&] { return guide->target && guide->target->gameObject() == booth->jukeboxArrow.get(); }, 0.1f).held);
    EXPECT_TRUE(guide->targetPosition);
    GuideFollower finger(engine);
    ASSERT_TRUE(finger.FollowUntil([&] { return guide->target && guide->target->gameObject() == booth->djArrow.get(); }, 40))
        << "a record in hand, the booth's hint";
    EXPECT_TRUE(finger.FollowUntil([&] { return booth->activeRecord && !guide->targetPosition; }, 40))
        << "the music plays and the guide has nowhere to lead";
    EXPECT_FALSE(SceneManager::GetActiveScene().FindByPath("Guide/GroundArrow")->activeSelf());
}

}  // namespace
}  // namespace bassline
