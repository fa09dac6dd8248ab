// The club drawn off-screen with two pads for sale, one of them half paid: the pads, their
// prices and the fill of the half-paid one show. BASSLINE_SHOTS=DIR keeps the picture there.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/scene.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/frame/renderer.h"
#include "engine/render/camera.h"
#include "engine/platform/gl_context.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/economy/money_manager.h"
#include "game/growth/unlockable.h"
#include "game/growth/unlockable_ui.h"
#include "support/game/offscreen_club.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

using test::Rgb;

class PadsRender : public test::OffscreenClub {
protected:
    static Unlockable* Pad(const std::string& path) {
        return SceneManager::GetActiveScene().FindByPath(path)->GetComponent<Unlockable>();
    }
    // The screen point of a fraction of a canvas element's rectangle (0, 0 bottom-left).
    Rgb PixelIn(RectTransform* element, Vector2 at) {
        Vector3 corners[4];
        element->GetWorldCorners(corners);  // bottom-left, top-left, top-right, bottom-right
        const Vector3 p = corners[0] + (corners[3] - corners[0]) * at.x + (corners[1] - corners[0]) * at.y;
        return PixelOf(p);
    }
};

TEST_F(PadsRender, TwoPadsForSaleOneHalfPaidReadAtAGlance) {
    Unlockable* table1 = Pad("Club/Tables/UnlockTable1");
    Unlockable* table2 = Pad("Club/Tables/UnlockTable2");
    Unlockable* dance = Pad("Club/UnlockDanceFloor");
    table1->attachedUnlockType = EUnlockType::Unlocked;
    table2->unlockCost = 22;  // of 45, as a restart brings it back
    MoneyManager::instance->moneyAmount = 31;
    engine->Step();
    ASSERT_EQ(table2->attachedUnlockType, EUnlockType::Unlockable);
    ASSERT_EQ(dance->attachedUnlockType, EUnlockType::Unlockable);
    SceneManager::GetActiveScene().FindByPath("Player")->GetComponent<NavMeshAgent>()->Warp({-0.5f, 0, -7.5f});
    engine->Step(120);  // the camera settles

    for (Unlockable* pad : {table2, dance}) {
        // The pad's green ring on the floor, in front of its price.
        const Rgb ring = PixelOf(pad->unlockPosition->position() + Vector3(0, 0.02f, -1.15f));
        EXPECT_GT(ring.g, ring.r + 60) << pad->gameObject()->Path();
        EXPECT_GT(ring.g, 120) << pad->gameObject()->Path();
    }
    EXPECT_EQ(table2->unlockableUI->costText->text, "22");
    EXPECT_EQ(dance->unlockableUI->costText->text, std::to_string(dance->unlockCost));
    RectTransform* fill = table2->unlockableUI->progressFill.get();
    ASSERT_TRUE(fill->gameObject()->activeInHierarchy());
    const Rgb paid = PixelIn(fill, {0.5f, 0.5f});
    EXPECT_GT(paid.g, 180) << "the paid part is bright green";
    auto* bar = static_cast<RectTransform*>(fill->transform()->parent());
    const Rgb unpaid = PixelIn(bar, {0.8f, 0.5f});
    EXPECT_LT(unpaid.g, 120) << "the rest is dark";
    EXPECT_FALSE(dance->unlockableUI->progressFill->gameObject()->activeInHierarchy()) << "nothing paid into the dance floor";

    if (const char* dir = std::getenv("BASSLINE_SHOTS")) {
        EXPECT_TRUE(renderer->SaveScreenshot(std::filesystem::path(dir) / "pads_for_sale.png"));
    }
}

}  // namespace
}  // namespace bassline
