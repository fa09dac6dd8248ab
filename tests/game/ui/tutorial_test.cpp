// The first run's tutorial in the club: leg by leg with the real stations, input off while a
// camera view shows, the camera taken over and handed back, and never again once done, in any
// level; each view seen from inside the walls, its station in sight.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input_script_player.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "game/economy/money_manager.h"
#include "game/flow/game_manager.h"
#include "game/player/camera_follow.h"
#include "game/player/camera_view.h"
#include "game/player/player_movement.h"
#include "game/staff/worker_state_manager.h"
#include "game/stations/bartender.h"
#include "game/stations/dj_set.h"
#include "game/ui/guide_target.h"
#include "game/ui/tutorial.h"
#include "support/test_engine.h"
#include "support/injected_pointer.h"
#include "game/player/joystick_movement.h"

namespace bassline {
namespace {

constexpr int kClub = 2;
constexpr int kSecondClub = 3;

test::TestEngineOptions FreshPlayer() {
    test::TestEngineOptions options;
    options.freshPlayer = true;
    return options;
}

class TutorialRun : public ::testing::Test {
protected:
    test::TestEngine engine{FreshPlayer()};
    Tutorial* tutorial = nullptr;
    WorkerStateManager* player = nullptr;
    PlayerMovement* movement = nullptr;
    int framesOffWithoutView = 0;
    int framesViewWithInput = 0;

    void Load(int buildIndex) {
        engine->scenes().LoadNow(buildIndex);
        tutorial = Scene::FindObjectOfType<Tutorial>();
        GameObject* p = SceneManager::GetActiveScene().FindByPath("Player");
        ASSERT_TRUE(tutorial && p);
        player = p->GetComponent<WorkerStateManager>();
        movement = p->GetComponent<PlayerMovement>();
    }
    bool AnyView() const {
        for (const Ref<GameObject>* view :
             {&tutorial->jukeBoxCamera, &tutorial->djSetCamera, &tutorial->bartenderCamera, &tutorial->tableCamera})
            if ((*view)->activeInHierarchy()) return true;
        return false;
    }
    // Steps, checking every frame that input is off exactly while a view shows (and in the half
    // second before the first one).
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            engine.Step();
            const bool off = !movement->isInputEnabled;
            if (off && !AnyView() && tutorial->step != 1) ++framesOffWithoutView;
            if (AnyView() && !off) ++framesViewWithInput;
        }
    }
    void RunUntilStep(int step, float limit = 30) {
        for (float t = 0; t < limit && tutorial->step < step; t += 1.0f / 60) Run(1.0f / 60);
        ASSERT_GE(tutorial->step, step);
    }
    void WalkTo(const Vector3& at) {
        ASSERT_TRUE(movement->isInputEnabled) << "the player walks only when input is on";
        player->gameObject()->GetComponent<NavMeshAgent>()->Warp(at);
    }
    static Vector3 At(const std::string& path) {
        return SceneManager::GetActiveScene().FindByPath(path)->transform()->position();
    }
    static Vector3 TakePoint(const std::string& station) {
        return SceneManager::GetActiveScene().FindByPath(station)->GetComponent<Bartender>()->takeTransform->position();
    }
};

TEST_F(TutorialRun, AFreshGameWalksThroughEveryLegOnceAndNeverAgain) {
    Load(kClub);
    engine.Step();
    MoneyManager::instance->IncreaseMoney(200);  // the detour below buys more than the start allows
    EXPECT_FALSE(GameManager::instance->isTutorialOver);
    EXPECT_EQ(tutorial->step, 1);
    EXPECT_FALSE(movement->isInputEnabled) << "input is off from the first frame";

    // The jukebox: the camera takes the view over, then the arrow; the player may not move.
    Camera* camera = Camera::main();
    const Vector3 followed = camera->transform()->position();
    RunUntilStep(3);
    EXPECT_TRUE(tutorial->jukeBoxCamera->activeSelf());
    EXPECT_EQ(CameraView::Current()->gameObject(), tutorial->jukeBoxCamera.get());
    EXPECT_LT(glm::distance(camera->transform()->position(), tutorial->jukeBoxCamera->transform()->position()), 1.0f)
        << "the camera glided to the view";
    EXPECT_TRUE(tutorial->jukeBoxArrow->activeSelf());
    RunUntilStep(4);
    EXPECT_TRUE(movement->isInputEnabled) << "movement returns exactly when the view is hidden";
    EXPECT_FALSE(AnyView());
    Run(1.5f);
    EXPECT_LT(glm::distance(camera->transform()->position(), followed), 1.0f) << "and the camera glided back";

    // A drink first: step 4 passes, step 5 holds until a record is held.
    WalkTo(TakePoint("Club/Bar/BarRed/Station"));
    RunUntilStep(5);
    Run(2.0f);
    EXPECT_EQ(tutorial->step, 5);
    EXPECT_TRUE(tutorial->jukeBoxArrow->activeSelf());
    WalkTo(TakePoint("Club/RecordSource/Station"));
    RunUntilStep(6);

    // The booth: any item leaving the stack completes the leg; the booth takes the records.
    RunUntilStep(8);
    EXPECT_TRUE(tutorial->djArrow->activeSelf());
    WalkTo(At("Club/Stage/DJSet/Plate") + Vector3(-1.5f, 0, 0));
    RunUntilStep(9);
    EXPECT_LT(player->currentStackIndex, tutorial->currentStackIndex);

    // The bar: the drink of the bar the club opens with.
    RunUntilStep(12);
    WalkTo(TakePoint("Club/Bar/BarRed/Station"));
    RunUntilStep(14);
    EXPECT_FALSE(tutorial->bartenderArrow->activeSelf());

    // The table: the tray emptied counts as a delivery.
    RunUntilStep(17);
    EXPECT_TRUE(tutorial->tableArrow->activeSelf());
    player->RemoveAllBeverages();
    RunUntilStep(19);
    EXPECT_TRUE(tutorial->isTutorialOver);
    EXPECT_FALSE(tutorial->tableArrow->activeSelf());
    EXPECT_FALSE(GameManager::instance->isTutorialOver) << "the copy waits for the next run";
    EXPECT_EQ(framesOffWithoutView, 0);
    EXPECT_EQ(framesViewWithInput, 0);

    // The next run, and the next level: nothing shown, input never taken.
    for (int buildIndex : {kClub, kSecondClub}) {
        engine.Restart();
        Load(buildIndex);
        Run(8.0f);
        EXPECT_TRUE(tutorial->isTutorialOver) << buildIndex;
        EXPECT_TRUE(GameManager::instance->isTutorialOver) << buildIndex;
        EXPECT_EQ(tutorial->step, 0) << buildIndex;
        EXPECT_TRUE(movement->isInputEnabled) << buildIndex;
        EXPECT_FALSE(AnyView()) << buildIndex;
        EXPECT_EQ(CameraView::Current(), nullptr);
    }
}

// The view after a pick-up takes input away: it waits until the player has stepped off the
// counter, so a player who takes one record and walks on pays for that one, not a tray full.
TEST_F(TutorialRun, TheNextViewWaitsUntilThePlayerStepsOffTheCounter) {
    Load(kClub);
    RunUntilStep(4);
    const int32_t before = MoneyManager::instance->moneyAmount;
    const auto* source = SceneManager::GetActiveScene().FindByPath("Club/RecordSource/Station")->GetComponent<Bartender>();
    WalkTo(TakePoint("Club/RecordSource/Station"));
    for (int frame = 0; frame < 600 && player->currentStackIndex == 0; ++frame) Run(1.0f / 60);
    ASSERT_GT(player->currentStackIndex, 0);
    Run(0.1f);  // a player's reaction
    EXPECT_EQ(tutorial->step, 5) << "no view yet while the player stands at the source";
    WalkTo(At("Club/Stage/DJSet/Plate") + Vector3(-1.5f, 0, 0));
    RunUntilStep(8);
    EXPECT_LE(before - MoneyManager::instance->moneyAmount, 2 * source->buyCost);
    EXPECT_EQ(framesViewWithInput, 0);
}

// The drink handed over while the table's view shows (a customer beside the player is served
// with input off) still completes the last leg: the delivery counts from the moment the drink
// was in hand, so the leg never waits on an empty tray.
TEST_F(TutorialRun, ADrinkHandedOverDuringTheTablesViewCompletesTheLastLeg) {
    Load(kClub);
    RunUntilStep(4);
    WalkTo(TakePoint("Club/RecordSource/Station"));
    RunUntilStep(8);
    WalkTo(At("Club/Stage/DJSet/Plate") + Vector3(-1.5f, 0, 0));
    RunUntilStep(12);
    WalkTo(TakePoint("Club/Bar/BarRed/Station"));
    RunUntilStep(14);
    WalkTo(At("Guide/Points/Table"));  // just before the view: input goes off there
    RunUntilStep(16);
    ASSERT_FALSE(movement->isInputEnabled);
    player->RemoveAllBeverages();
    RunUntilStep(19, 10);
    EXPECT_TRUE(tutorial->isTutorialOver);
    EXPECT_EQ(tutorial->phase, ETutorialPhase::Over);
}

TEST_F(TutorialRun, LeftHalfWayItStartsAgainFromTheFirstStep) {
    Load(kClub);
    RunUntilStep(4);
    WalkTo(TakePoint("Club/RecordSource/Station"));
    RunUntilStep(8);
    engine.Restart();  // the game is closed during the booth's leg
    Load(kClub);
    engine.Step();
    EXPECT_FALSE(tutorial->isTutorialOver);
    EXPECT_EQ(tutorial->step, 1);
    EXPECT_FALSE(movement->isInputEnabled);
}

TEST(TutorialScripted, ATouchScriptFromTheLogoFollowsItLegByLeg) {
    test::TestEngineOptions options = FreshPlayer();
    options.seed = 3;
    test::TestEngine engine(options);
    engine->AddSystem<InputScriptPlayer>(
        InputScript::Load(std::string(BASSLINE_TEST_FIXTURES) + "/hud/tutorial.script"));
    engine->scenes().LoadNow(0);
    std::vector<int> steps;
    std::string timeline;  // step at second, for the failure message
    int inputWhileViewed = 0;
    int offWithoutView = 0;
    while (Time::time() < 45) {
        engine.Step();
        const auto* tutorial = Scene::FindObjectOfType<Tutorial>();
        const auto* movement = Scene::FindObjectOfType<PlayerMovement>();
        if (!tutorial || !movement) continue;
        if (steps.empty() || steps.back() != tutorial->step) {
            steps.push_back(tutorial->step);
            timeline += " " + std::to_string(tutorial->step) + "@" + std::to_string(Time::time()).substr(0, 5);
        }
        const bool viewed = CameraView::Current() != nullptr;
        if (viewed && movement->isInputEnabled) ++inputWhileViewed;
        if (!viewed && !movement->isInputEnabled && tutorial->step != 1) ++offWithoutView;
        if (tutorial->isTutorialOver) break;
    }
    ASSERT_FALSE(steps.empty());
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end())) << "legs in order";
    EXPECT_EQ(steps.back(), 19) << "the script walked every leg:" << timeline;
    for (int leg : {4, 8, 12, 17})
        EXPECT_NE(std::find(steps.begin(), steps.end(), leg), steps.end()) << "the player's leg " << leg;
    EXPECT_EQ(inputWhileViewed, 0);
    EXPECT_EQ(offWithoutView, 0);
}

// A finger that goes down while input is off (on the logo, the loading screen or during the
// first camera view) and stays down walks the player as soon as input comes back.
TEST(TutorialHeldFinger, WalksTheMomentInputComesBack) {
    for (const float pressedAt : {0.5f, 1.2f, 2.0f}) {
        test::TestEngine engine(FreshPlayer());
        engine->scenes().LoadNow(0);
        test::InjectedPointer pointer;
        engine.StepSeconds(pressedAt);
        const Vector2 press{540, 900};
        pointer.Down(press);
        engine.Step(2);
        pointer.Move(press + Vector2(0, 300));
        auto inputOn = [] {
            const auto* tutorial = Scene::FindObjectOfType<Tutorial>();
            const auto* movement = Scene::FindObjectOfType<PlayerMovement>();
            return tutorial && tutorial->step > 0 && movement->isInputEnabled;
        };
        const test::Stepped back = engine.StepUntil(inputOn);
        ASSERT_TRUE(back.held) << pressedAt;
        const Vector3 from = Scene::FindObjectOfType<PlayerMovement>()->transform()->position();
        engine.Step(6);
        const auto* movement = Scene::FindObjectOfType<PlayerMovement>();
        EXPECT_TRUE(movement->isMoving) << "pressed at " << pressedAt;
        EXPECT_GT(glm::distance(movement->transform()->position(), from), 0.15f) << "pressed at " << pressedAt;
    }
}

// A box of the club's walls, as drawn (a unit cube scaled, never turned).
struct WallBox {
    std::string name;
    Vector3 min, max;
    bool Contains(const Vector3& p, float margin) const {
        return p.x > min.x - margin && p.x < max.x + margin && p.y > min.y - margin && p.y < max.y + margin &&
               p.z > min.z - margin && p.z < max.z + margin;
    }
    // Whether the segment from `a` to `b` passes through the box (the slab test).
    bool Crosses(const Vector3& a, const Vector3& b) const {
        float enter = 0, leave = 1;
        for (int axis = 0; axis < 3; ++axis) {
            const float d = b[axis] - a[axis];
            if (std::abs(d) < 1e-6f) {
                if (a[axis] < min[axis] || a[axis] > max[axis]) return false;
                continue;
            }
            float t0 = (min[axis] - a[axis]) / d, t1 = (max[axis] - a[axis]) / d;
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
            if (enter > leave) return false;
        }
        return true;
    }
};

// Each of the tutorial's camera views, with the play camera put where the view stands: the
// camera is inside the room, clear of every wall, and the leg's arrow and the place the player
// goes are on the screen, well inside its edges, with no wall between them and the camera.
TEST(TutorialViews, EachViewSeesItsStationFromInsideTheWalls) {
    for (const char* club : {"scenes/club.json", "scenes/club_small.json"}) {
        SCOPED_TRACE(club);
        test::TestEngine engine(FreshPlayer());
        engine.LoadFile(club);
        engine.Step();
        const Tutorial* tutorial = Scene::FindObjectOfType<Tutorial>(true);
        ASSERT_TRUE(tutorial);
        std::vector<WallBox> walls;
        for (Transform* wall : SceneManager::GetActiveScene().FindByPath("Club/Walls")->transform()->children()) {
            const Vector3 at = wall->position(), half = wall->lossyScale() * 0.5f;
            walls.push_back({wall->gameObject()->name, at - half, at + half});
        }
        ASSERT_GE(walls.size(), 5u);
        // The room: between the inner faces of the long side walls and in front of the back one.
        WallBox room{"room", Vector3(-1e6f), Vector3(1e6f)};
        for (const WallBox& wall : walls) {
            const Vector3 size = wall.max - wall.min, centre = (wall.max + wall.min) * 0.5f;
            if (size.z > 20 && centre.x < 0) room.min.x = std::max(room.min.x, wall.max.x);
            if (size.z > 20 && centre.x > 0) room.max.x = std::min(room.max.x, wall.min.x);
            if (size.x > 20 && size.y > 3 && centre.z > 0) room.max.z = std::min(room.max.z, wall.min.z);
        }
        ASSERT_LT(room.max.x - room.min.x, 40) << "the side walls";
        ASSERT_LT(room.max.z, 100) << "the back wall";
        Camera* camera = Camera::main();
        camera->gameObject()->GetComponent<CameraFollow>()->SetEnabled(false);  // the view's place, held
        const struct {
            const Ref<GameObject>& view;
            const Ref<GameObject>& arrow;
        } legs[] = {{tutorial->jukeBoxCamera, tutorial->jukeBoxArrow},
                    {tutorial->djSetCamera, tutorial->djArrow},
                    {tutorial->bartenderCamera, tutorial->bartenderArrow},
                    {tutorial->tableCamera, tutorial->tableArrow}};
        for (const auto& leg : legs) {
            const std::string name = leg.view->name;
            const Vector3 eye = leg.view->transform()->position();
            for (const WallBox& wall : walls)
                EXPECT_FALSE(wall.Contains(eye, camera->nearClipPlane + 0.2f)) << name << " stands in " << wall.name;
            // Inside the side and back walls' inner faces (the camera looks over the low front wall).
            const float clear = camera->nearClipPlane;
            EXPECT_GT(eye.x, room.min.x + clear) << name << " is in or behind the left wall";
            EXPECT_LT(eye.x, room.max.x - clear) << name << " is in or behind the right wall";
            EXPECT_LT(eye.z, room.max.z - clear) << name << " is in or behind the back wall";
            camera->transform()->SetPosition(eye);
            camera->transform()->SetRotation(leg.view->transform()->rotation());
            const GuideTarget* mark = leg.arrow->GetComponent<GuideTarget>();
            ASSERT_TRUE(mark) << name;
            for (const Vector3& seen : {leg.arrow->transform()->position(), mark->StandPosition() + Vector3(0, 0.5f, 0)}) {
                const Vector3 p = camera->WorldToScreenPoint(seen);
                EXPECT_GT(p.z, 0) << name;
                EXPECT_TRUE(p.x > 0.12f * 1080 && p.x < 0.88f * 1080 && p.y > 0.12f * 1920 && p.y < 0.85f * 1920)
                    << name << " shows its station at (" << p.x << ", " << p.y << ")";
                for (const WallBox& wall : walls)
                    EXPECT_FALSE(wall.Crosses(eye, seen)) << wall.name << " hides the station from " << name;
            }
        }
    }
}

}  // namespace
}  // namespace bassline
