// The club at the start on the phone shapes the game fills, upright from 9:16 to 9:21 and a 3:4
// tablet: every element of the heads-up display whole inside the screen's safe edges, the
// joystick under the thumb, and the booth, the first table and the red bar in view as at 9:16.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/player/joystick_movement.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

constexpr int kClub = 2;

struct Shape {
    int width, height;
};

class AnyShape : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        Screen::SetSize(GetParam().width, GetParam().height);
        engine->scenes().LoadNow(kClub);
        engine.StepSeconds(6);  // as the 9:16 framing test: customers queue, the camera settles
    }
    void TearDown() override { Screen::Reset(); }

    static std::string PathOf(const GameObject* object) {
        std::string path = object->name;
        for (const Transform* up = object->transform()->parent(); up; up = up->parent())
            path = up->gameObject()->name + "/" + path;
        return path;
    }

    test::TestEngine engine;
};

TEST_P(AnyShape, TheHudIsWholeInsideTheSafeEdges) {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float edge = Screen::safeEdge();
    int seen = 0;
    for (Graphic* graphic : Scene::FindObjectsOfType<Graphic>()) {
        const Canvas* canvas = graphic->canvas();
        if (!canvas || canvas->renderMode != RenderMode::ScreenSpaceOverlay || !canvas->isActiveAndEnabled()) continue;
        if (!graphic->isActiveAndEnabled() || graphic->color.a <= 0) continue;  // not drawn
        const auto* rect = dynamic_cast<const RectTransform*>(graphic->transform());
        if (!rect) continue;
        const Rect r = rect->ScreenRect();
        ++seen;
        EXPECT_TRUE(r.x >= edge - 0.5f && r.y >= edge - 0.5f && r.x + r.width <= w - edge + 0.5f &&
                    r.y + r.height <= h - edge + 0.5f)
            << PathOf(graphic->gameObject()) << " at " << r.x << ", " << r.y << " size " << r.width << " x " << r.height;
    }
    EXPECT_GT(seen, 5) << "the display's counters and buttons are drawn";
}

TEST_P(AnyShape, TheJoystickIsUnderTheThumbAndTheStartsStationsAreInView) {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Where a thumb rests holding the phone upright: the lower middle of the screen.
    for (const Vector2 thumb : {Vector2(w * 0.5f, h * 0.2f), Vector2(w * 0.3f, h * 0.3f), Vector2(w * 0.7f, h * 0.15f)}) {
        const Graphic* hit = UISystem::Raycast(thumb);
        ASSERT_NE(hit, nullptr) << thumb.x << ", " << thumb.y;
        EXPECT_NE(hit->gameObject()->GetComponentInParent<JoystickMovement>(), nullptr)
            << PathOf(hit->gameObject()) << " takes the thumb at " << thumb.x << ", " << thumb.y;
    }
    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    for (const char* path : {"Club/TicketBooth", "Club/Tables/UnlockTable0/Table0", "Club/Bar/BarRed"}) {
        const GameObject* object = SceneManager::GetActiveScene().FindByPath(path);
        ASSERT_NE(object, nullptr) << path;
        const Vector3 s = camera->WorldToScreenPoint(object->transform()->position());
        EXPECT_GT(s.z, 0) << path;
        EXPECT_TRUE(s.x >= 0 && s.x <= w && s.y >= 0 && s.y <= h * 0.9f) << path << " at " << s.x << ", " << s.y;
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, AnyShape,
                         ::testing::Values(Shape{720, 1440}, Shape{1080, 2400}, Shape{1440, 3200}, Shape{768, 1024},
                                           Shape{1080, 1920}, Shape{1080, 2520}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace bassline
