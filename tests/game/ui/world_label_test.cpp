// The labels standing in the club on a 540 x 960 phone: far or near, every text of a label is
// drawn at least 14 pixels tall, no label stands taller than half the nearest one once did,
// every text fits its box, and a label fades while the player stands behind it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/growth/level_win_checker.h"
#include "game/player/camera_follow.h"
#include "game/ui/world_label.h"
#include "support/game/opened_club.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

constexpr float kWidth = 540, kHeight = 960;
constexpr float kLeastText = 14;
// The nearest label of the first view (the player's upgrade, by the door) was drawn 113
// pixels tall, its price 42: it hid the player walking behind it.
constexpr float kTodaysNearHeight = 113;

// The height on the screen of a text's font size, where the text stands.
float DrawnHeight(const Camera& camera, const Text& text) {
    const Vector3 at = text.transform()->position();
    const float world = text.fontSize * text.transform()->lossyScale().y;
    const Vector3 up = camera.transform()->rotation() * Vector3(0, world, 0);
    return glm::length(Vector2(camera.WorldToScreenPoint(at + up)) - Vector2(camera.WorldToScreenPoint(at)));
}

class WorldLabels : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) test::WriteGrownClub(engine.dataDir(), test::GameContent() / "scenes/club.json", "club");
        Screen::SetSize(static_cast<int>(kWidth), static_cast<int>(kHeight));
        engine.LoadFile("scenes/club.json");
        for (LevelWinChecker* checker : Scene::FindObjectsOfType<LevelWinChecker>(true)) checker->SetEnabled(false);
        engine.Step(2);
    }
    void TearDown() override { Screen::Reset(); }

    test::TestEngine engine;
};

TEST_P(WorldLabels, EveryLabelReadsAndNoneIsLargeFromAnywhere) {
    Camera* camera = Camera::main();
    NavMeshAgent* player = test::Find<NavMeshAgent>("Player");
    ASSERT_TRUE(camera && player);
    int seen = 0;
    for (const Vector3 at : {player->transform()->position(), Vector3(-11, 0, 4), Vector3(8, 0, 10), Vector3(-9, 0, -12), Vector3(-4, 0, 11)}) {
        player->Warp(at);
        engine.StepSeconds(1.5f);
        for (WorldLabel* label : Scene::FindObjectsOfType<WorldLabel>()) {
            const Rect rect = label->ScreenRect();
            const bool inView = rect.x + rect.width > 0 && rect.x < kWidth && rect.y + rect.height > 0 && rect.y < kHeight &&
                                camera->WorldToScreenPoint(label->transform()->position()).z > 0;
            if (!inView) continue;
            ++seen;
            const std::string what = label->gameObject()->transform()->parent()->gameObject()->name + "/" +
                                     label->gameObject()->name + " seen from " + std::to_string(at.x) + ", " +
                                     std::to_string(at.z);
            EXPECT_LE(rect.height, kTodaysNearHeight / 2) << what;
            for (Text* text : label->gameObject()->GetComponentsInChildren<Text>()) {
                EXPECT_GE(DrawnHeight(*camera, *text), kLeastText) << what << ": " << text->text;
                const auto* box = dynamic_cast<const RectTransform*>(text->transform());
                EXPECT_LE(text->Layout().width, box->rect().width + 0.5f) << what << ": " << text->text << " runs out of its box";
            }
        }
    }
    EXPECT_GE(seen, 6) << "labels in view";
}

INSTANTIATE_TEST_SUITE_P(NewAndGrownClub, WorldLabels, ::testing::Bool());

TEST(WorldLabelFade, ALabelFadesWhileThePlayerStandsBehindItAndComesBack) {
    test::TestEngine engine;
    Screen::SetSize(static_cast<int>(kWidth), static_cast<int>(kHeight));
    engine.LoadFile("scenes/club.json");
    engine.Step(2);
    WorldLabel* label = test::Find<WorldLabel>("Club/Tables/UnlockTable1/Pad/Label");
    NavMeshAgent* player = test::Find<NavMeshAgent>("Player");
    ASSERT_TRUE(label && player);
    Canvas* canvas = label->gameObject()->GetComponent<Canvas>();
    ASSERT_FLOAT_EQ(canvas->alpha, 1);
    // The camera held where it is; the player just behind the label as the camera looks, so
    // that it would cover the player's legs (the table it sells is not there yet).
    Camera::main()->gameObject()->GetComponent<CameraFollow>()->SetEnabled(false);
    const Vector3 foot = label->transform()->position() * Vector3(1, 0, 1);
    player->Warp(foot + Vector3(0, 0, 0.7f));
    engine.StepSeconds(0.5f);
    EXPECT_TRUE(label->figureBehind);
    EXPECT_LT(canvas->alpha, 0.4f) << "faded while the player stands behind it";
    player->Warp(foot + Vector3(0, 0, -3.0f));  // in front of it, seen whole
    engine.StepSeconds(0.5f);
    EXPECT_FALSE(label->figureBehind);
    EXPECT_GT(canvas->alpha, 0.95f);
    Screen::Reset();
}

}  // namespace
}  // namespace bassline
