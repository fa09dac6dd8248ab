// What the play camera shows of the club at 540 x 960: from the entrance the ticket booth, the
// first table and the red bar are in view and a standing figure reads, in both clubs; the
// camera keeps inside the walls wherever the player goes; each station stands whole on screen
// while the player uses it, on tall and wide phones too; the music's warning shakes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/scene/scene_manager.h"
#include "game/customers/customer_state_manager.h"
#include "game/events/gameplay_events.h"
#include "game/player/camera_follow.h"
#include "support/game/opened_club.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

// Loads whole club scenes into a test engine, puts the player somewhere, steps until the camera
// has settled and projects world points through the main camera to compare their pixels with the
// screen's limits. The fixtures set the screen size before the scene loads and reset it
// afterwards, and the tests move the player by warping its nav agent. Projected points count y
// upwards from the bottom of the screen, so limits under the top bar are upper bounds on y. Most
// checks use an object's origin, while the station test takes the corners of the drawn meshes.
constexpr int kClub = 2;
constexpr int kSecondClub = 3;
// Floats, so that shares of them can be compared with projected points; SetUp casts them back to
// whole pixels.
constexpr float kWidth = 540, kHeight = 960;
// The top of the screen under the heads-up display's bar, as a share of the height.
constexpr float kUnderTopBar = 0.9f;

// The parameter is the scene index handed to LoadNow, so each test runs once in either club.
class CameraFraming : public ::testing::TestWithParam<int> {
protected:
    // The size is set before the load so that the scene starts on the screen under test. A failed
    // ASSERT here makes GoogleTest skip the test body, so the tests use `camera` and `follow`
    // without checking them.
    void SetUp() override {
        Screen::SetSize(static_cast<int>(kWidth), static_cast<int>(kHeight));
        engine->scenes().LoadNow(GetParam());
        engine.Step(2);
        camera = Camera::main();
        follow = Scene::FindObjectOfType<CameraFollow>();
        ASSERT_TRUE(camera && follow);
    }
    // The screen size is static and outlives the engine, so without this the next test would
    // inherit it.
    void TearDown() override { Screen::Reset(); }

    // It returns a value, so it can't use ASSERT: a missing object is recorded as a failure and
    // the test goes on with the origin.
    static Vector3 At(const std::string& path) {
        const GameObject* object = SceneManager::GetActiveScene().FindByPath(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? object->transform()->position() : Vector3(0);
    }
    // The height of the shortest customer's figure in the club, from its drawn parts.
    static float FigureHeight() {
        // Zero stands for "none found yet", and is also the result when no customer is in the
        // club; the caller's ASSERT_GT turns that into a failure.
        float shortest = 0;
        for (CustomerStateManager* customer : Scene::FindObjectsOfType<CustomerStateManager>()) {
            // Measured from the customer's own origin. A part reaches half its world scale above
            // its centre, so a part centred 1.5 up with a height of 0.4 puts the top at 1.7.
            float top = 0;
            for (MeshRenderer* part : customer->gameObject()->GetComponentsInChildren<MeshRenderer>())
                top = std::max(top, part->transform()->position().y + part->transform()->lossyScale().y * 0.5f -
                                        customer->transform()->position().y);
            // A customer without a drawn part above its origin keeps top at 0 and is passed over,
            // so it can't become the shortest.
            if (top > 0 && (shortest == 0 || top < shortest)) shortest = top;
        }
        return shortest;
    }

    test::TestEngine engine;
    Camera* camera = nullptr;
    CameraFollow* follow = nullptr;
};

TEST_P(CameraFraming, FromTheEntranceTheBoothTheFirstTableAndTheRedBarAreInViewAndAFigureReads) {
    engine.StepSeconds(6);  // customers queue; the camera has settled on the player
    const Vector3 player = At("Player");
    for (const char* path : {"Club/TicketBooth", "Club/Tables/UnlockTable0/Table0", "Club/Bar/BarRed", "Player"}) {
        const Vector3 s = camera->WorldToScreenPoint(At(path));
        // A point behind the camera can still project to x and y inside the screen, so depth is
        // checked as well.
        EXPECT_GT(s.z, 0) << path;
        // With a height of 960 the upper limit is 864. Only the object's origin is tested here,
        // not its whole outline.
        EXPECT_TRUE(s.x >= 0 && s.x <= kWidth && s.y >= 0 && s.y <= kHeight * kUnderTopBar)
            << path << " at " << s.x << ", " << s.y;
    }
    const Vector3 feet = camera->WorldToScreenPoint(player);
    // The feet must lie between 144 and 480 pixels up, and within 81 pixels of the middle, which
    // is x from 189 to 351.
    EXPECT_GT(feet.y, kHeight * 0.15f) << "the player stands in the lower middle";
    EXPECT_LT(feet.y, kHeight * 0.5f);
    EXPECT_NEAR(feet.x, kWidth / 2, kWidth * 0.15f);

    const float figure = FigureHeight();
    ASSERT_GT(figure, 1.2f) << "a customer is in the club by now";
    const Vector3 head = camera->WorldToScreenPoint(player + Vector3(0, figure, 0));
    // Feet and head are projected at the same floor position, so the difference is the figure's
    // height on screen; 0.07 of 960 is about 67 pixels.
    EXPECT_GE((head.y - feet.y) / kHeight, 0.07f) << "a figure of " << figure << " m at the player's place";
}

// Warping puts the player at once at places near the club's limits, where a camera that simply
// kept its offset would be likeliest to leave the room. The three seconds let it catch up before
// its position is read.
TEST_P(CameraFraming, TheCameraStaysInsideTheWallsWhereverThePlayerGoes) {
    NavMeshAgent* agent = SceneManager::GetActiveScene().FindByPath("Player")->GetComponent<NavMeshAgent>();
    const float left = At("Club/Walls/Left").x, right = At("Club/Walls/Right").x;
    const float back = At("Club/Walls/Back").z;
    for (Vector3 corner : {Vector3(-12.5f, 0, 15), Vector3(12.5f, 0, 15), Vector3(-12.5f, 0, -15.5f),
                           Vector3(12.5f, 0, -15.5f), Vector3(0, 0, -19)}) {
        agent->Warp(corner);
        engine.StepSeconds(3);
        const Vector3 eye = camera->transform()->position();
        // The second club is the first mirrored, so "Left" may have the larger x; min and max keep
        // the half-metre margin on the inner side of both walls.
        EXPECT_GT(eye.x, std::min(left, right) + 0.5f) << corner.x << ", " << corner.z;
        EXPECT_LT(eye.x, std::max(left, right) - 0.5f) << corner.x << ", " << corner.z;
        EXPECT_LT(eye.z, back) << corner.x << ", " << corner.z;
        const Vector3 s = camera->WorldToScreenPoint(agent->transform()->position());
        EXPECT_TRUE(s.x > 0 && s.x < kWidth && s.y > 0 && s.y < kHeight * kUnderTopBar)
            << "the player stays in view at " << corner.x << ", " << corner.z << ": " << s.x << ", " << s.y;
    }
}

INSTANTIATE_TEST_SUITE_P(BothClubs, CameraFraming, ::testing::Values(kClub, kSecondClub));

// A station the player walks up to, where it stands to use it, and the parts drawn of it.
struct Station {
    // Used only in failure messages.
    const char* what;
    // Scene path of the object to whose position the player is warped.
    const char* standAt;
    std::vector<const char*> parts;  // objects whose drawn meshes (their children's too) must show
};

// One table serves both clubs, so every path has to exist in both scenes. The stations are visited
// in this order in one run, the camera coming each time from the station before.
const Station kStations[] = {
    {"the jukebox", "Club/RecordSource/PickPoint",
     {"Club/RecordSource/Jukebox", "Club/RecordSource/Shelf"}},
    {"the DJ booth", "Guide/Points/DjBooth", {"Club/Stage/DjBooth", "Club/Stage/Turntable", "Club/Stage/PlateBase"}},
    {"the red bar", "Club/Bar/BarRed/TakePoint", {"Club/Bar/BarRed/Counter", "Club/Bar/BarRed/Sign"}},
    {"the blue bar", "Club/Bar/UnlockBarBlue/BarBlue/TakePoint",
     {"Club/Bar/UnlockBarBlue/BarBlue/Counter", "Club/Bar/UnlockBarBlue/BarBlue/Sign"}},
    {"the first table", "Guide/Points/Table", {"Club/Tables/UnlockTable0/Table0"}},
    {"the ticket booth", "Club/Points/MoneyPlace", {"Club/TicketBooth/Desk", "Club/TicketBooth/Sign"}},
    {"the trash can", "Club/TrashCan", {"Club/TrashCan/Can", "Club/TrashCan/Ring"}},
    {"the way out", "Club/Points/ThrowPoint", {"Club/Points/ThrowPoint/Mark"}},
};

struct Shape {
    int width, height;
};

// Pairs a club's scene index with a screen shape: two clubs and four shapes make eight runs.
class StationFraming : public ::testing::TestWithParam<std::tuple<int, Shape>> {
protected:
    // The grown club is written to the data folder before LoadNow, so that it's there when the
    // scene starts. The club name must belong to the same scene as the index, because it picks
    // both the scene file and the name passed along with it.
    void SetUp() override {
        // Every pad bought, so the blue bar stands too.
        const char* club = std::get<0>(GetParam()) == kClub ? "club" : "club_small";
        test::WriteGrownClub(engine.dataDir(), test::GameContent() / "scenes" / (std::string(club) + ".json"), club);
        Screen::SetSize(std::get<1>(GetParam()).width, std::get<1>(GetParam()).height);
        engine->scenes().LoadNow(std::get<0>(GetParam()));
        engine.Step(2);
    }
    void TearDown() override { Screen::Reset(); }

    test::TestEngine engine;
};

// Whole on screen: every corner of every drawn part inside the screen and below the top bar.
TEST_P(StationFraming, EachStationIsWholeOnScreenWhileThePlayerStandsAtIt) {
    const Shape shape = std::get<1>(GetParam());
    Camera* camera = Camera::main();
    NavMeshAgent* player = test::Find<NavMeshAgent>("Player");
    // The cast gives null if the counter's transform isn't a RectTransform, which the ASSERT below
    // catches.
    const auto* topBar = dynamic_cast<RectTransform*>(
        test::Find("GameCanvas/InGameCanvas/RestrictedInGameCanvas/InGame/MoneyCounter")->transform());
    ASSERT_TRUE(camera && player && topBar);
    const float top = topBar->ScreenRect().y;  // the bar's lower edge
    // Confirms the bar was laid out near the top before its edge serves as a limit: on 540 x 960
    // the edge must be above 768.
    ASSERT_GT(top, shape.height * 0.8f);
    for (const Station& station : kStations) {
        GameObject* stand = test::Find(station.standAt);
        ASSERT_NE(stand, nullptr) << station.standAt;
        player->Warp(stand->transform()->position());
        engine.StepSeconds(1.5f);  // the camera settles on the player
        for (const char* path : station.parts) {
            GameObject* part = test::Find(path);
            ASSERT_NE(part, nullptr) << path;
            // A part that is switched off isn't drawn, so its place on screen would prove nothing.
            ASSERT_TRUE(part->activeInHierarchy()) << path;
            for (MeshRenderer* mesh : part->GetComponentsInChildren<MeshRenderer>()) {
                const Matrix4 toWorld = mesh->transform()->localToWorldMatrix();
                // Each bit of `corner` picks a side on one axis of a unit box centred on its
                // origin: 5 is binary 101 and gives (0.5, -0.5, 0.5). With all eight corners in
                // front of the camera and inside the limits, the rest of the box is too.
                for (int corner = 0; corner < 8; ++corner) {
                    const Vector3 local((corner & 1) - 0.5f, ((corner >> 1) & 1) - 0.5f, ((corner >> 2) & 1) - 0.5f);
                    const Vector3 s = camera->WorldToScreenPoint(Vector3(toWorld * Vector4(local, 1)));
                    EXPECT_TRUE(s.z > 0 && s.x >= 0 && s.x <= shape.width && s.y >= 0 && s.y <= top)
                        << station.what << ": " << mesh->gameObject()->name << " reaches " << s.x << ", " << s.y << " on "
                        << shape.width << " x " << shape.height;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, StationFraming,
                         ::testing::Combine(::testing::Values(kClub, kSecondClub),
                                            ::testing::Values(Shape{540, 960}, Shape{1080, 2340}, Shape{1080, 2520},
                                                              Shape{1536, 2048})));

TEST(CameraShake, TheMusicsWarningShakesTheViewBrieflyAndItComesBackToRest) {
    test::TestEngine engine;
    engine->scenes().LoadNow(kClub);
    engine.StepSeconds(2);
    CameraFollow* follow = Scene::FindObjectOfType<CameraFollow>();
    ASSERT_NE(follow, nullptr);
    Transform* eye = follow->transform();
    // A copy, taken once the camera has settled, so it stays put while the eye moves.
    const Vector3 rest = eye->position();
    GameplayEvents::OnNoMusicChanged.Raise(true);
    float furthest = 0;
    // The largest distance over ten steps is kept, because in any single frame the shaken eye may
    // pass close to its rest position.
    for (int i = 0; i < 10; ++i) {
        engine.Step();
        furthest = std::max(furthest, glm::distance(eye->position(), rest));
    }
    EXPECT_GT(furthest, 0.05f) << "it shakes";
    EXPECT_LT(furthest, 0.5f) << "a little";
    engine.StepSeconds(1);
    EXPECT_LT(glm::distance(eye->position(), rest), 0.01f) << "and settles where it was";
    // An exact comparison: the countdown has to end on 0 and not run below it.
    EXPECT_EQ(follow->shakeTimeLeft, 0);
}

}  // namespace
}  // namespace bassline
