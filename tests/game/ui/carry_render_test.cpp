// The club drawn off-screen while the player carries drinks bought at the red bar: the stacked
// drinks, the counter's drinks and the display's counters show in their colours.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/frame/renderer.h"
#include "engine/render/camera.h"
#include "engine/platform/gl_context.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/carry/beverage_item.h"
#include "game/economy/money_manager.h"
#include "game/staff/worker_state_manager.h"
#include "game/stations/bartender.h"
#include "game/ui/ui_manager.h"
#include "support/game/offscreen_club.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

using test::Rgb;

class CarryRender : public test::OffscreenClub {
protected:
    void SetUp() override {
        OffscreenClub::SetUp();
        if (!HasFatalFailure()) engine->Step(2);
    }
    Vector2 CentreOf(Transform* element) { return dynamic_cast<RectTransform*>(element)->ScreenRect().center(); }
};

TEST_F(CarryRender, StackedDrinksCounterDrinksAndHudCountersShow) {
    Scene& scene = SceneManager::GetActiveScene();
    auto* player = Scene::FindObjectOfType<WorkerStateManager>();
    Bartender* red = scene.FindByPath("Club/Bar/BarRed/Station")->GetComponent<Bartender>();
    engine->StepSeconds(6);  // the counter fills
    MoneyManager::instance->SetMoneyAmount(4 * red->buyCost);
    player->Agent()->Warp(red->takeTransform->position());
    engine->StepSeconds(2);
    ASSERT_EQ(player->currentStackIndex, 4);
    auto isRed = [](Rgb c) { return c.r > 150 && c.g < 90 && c.b < 110; };

    // The top drink, above the player's head, and a drink still on the counter, each on its side.
    const Rgb top = PixelOf(player->stackedBeverages[3]->transform()->position() + Vector3(0.12f, 0.1f, -0.1f));
    EXPECT_TRUE(isRed(top)) << top.r << " " << top.g << " " << top.b;
    const Rgb onCounter = PixelOf(red->spawnedBeverages[0]->transform()->position() + Vector3(0.12f, 0.19f, -0.1f));
    EXPECT_TRUE(isRed(onCounter)) << onCounter.r << " " << onCounter.g << " " << onCounter.b;

    // The red counter shows 4 with its red triangle; the money counter its green note.
    UIManager* ui = UIManager::instance.get();
    Text* count = ui->beverageCounterTexts[2].get();
    EXPECT_EQ(count->text, "4");
    const Rgb icon = PixelAt(CentreOf(count->transform()->parent()->GetChild(0)->GetChild(0)));
    EXPECT_TRUE(isRed(icon)) << icon.r << " " << icon.g << " " << icon.b;
    const Rgb note = PixelAt(CentreOf(ui->moneyText->transform()->parent()->GetChild(0)) - Vector2(30, 0));
    EXPECT_GT(note.g, note.r + 80);
    EXPECT_GT(note.g, note.b + 80);
}

}  // namespace
}  // namespace bassline
