// The club's drawn-only feedback in the real club: the tray and the stack squash when an item
// lands, a bought pad bursts with sparks and a spreading ring that clears itself away, and the
// money notes flown to the pad spin on their way and lie still where they stop.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/visual_transform.h"
#include "engine/core/scene.h"
#include "engine/scene/scene_manager.h"
#include "game/economy/money_manager.h"
#include "game/growth/unlockable.h"
#include "game/ui/flight_spin.h"
#include "game/ui/juice.h"
#include "tests/game/customers/club_fixture.h"

namespace bassline {
namespace {

// Sets off two pieces of feedback in the club, a drink landing on the stack and a pad being
// bought, and samples the drawn objects while they move. The movement is read from
// VisualTransform, apart from the object's own transform, which keeps the item in its slot. Each
// effect has to end exactly at its resting value, so the tests first watch it run and then compare
// without tolerance.
class JuiceInClub : public test::ClubWithCustomers {
protected:
    void SetUp() override {
        ClubWithCustomers::SetUp();
        juice = Juice::instance.get();
        ASSERT_TRUE(juice && juice->tray && juice->burstTemplate);
    }
    // Bursts are counted among the scene's root objects by the start of their name, so one placed
    // under a parent would not be found.
    static int Bursts() {
        int count = 0;
        for (GameObject* root : SceneManager::GetActiveScene().rootObjects())
            if (root->name.starts_with("UnlockBurst")) ++count;
        return count;
    }
    Juice* juice = nullptr;
};

TEST_F(JuiceInClub, AnItemLandingSquashesTheTrayAndTheStackWhichSpringBack) {
    GiveDrink(EOrderType::red);
    // The second drink lands in slot 1, on top of the first.
    BeverageItem* top = GiveDrink(EOrderType::red);
    VisualTransform* item = top->gameObject()->GetComponentInChildren<VisualTransform>();
    ASSERT_NE(item, nullptr);
    float flattest = 1, tallest = 1;
    for (int frame = 0; frame < 60; ++frame) {
        engine.Step();
        flattest = std::min(flattest, item->scale.y);
        tallest = std::max(tallest, item->scale.y);
        // The width counts twice, for both horizontal axes: at a height of 0.8 the width must be
        // about 1.118, as 1.118 x 1.118 x 0.8 is 1.
        EXPECT_NEAR(item->scale.x * item->scale.x * item->scale.y, 1.0f, 0.02f) << "it keeps its volume";
    }
    EXPECT_LT(flattest, 0.8f) << "squashed on landing";
    EXPECT_GT(tallest, 1.05f) << "and stretched as it springs back";
    EXPECT_EQ(item->scale, Vector3(1)) << "at rest again";
    EXPECT_EQ(juice->tray->scale, Vector3(1));
    EXPECT_EQ(top->transform()->localPosition(), player->stackPositions[1]) << "drawn only: the item sits in its slot";
}

TEST_F(JuiceInClub, ABoughtPadBurstsAndItsNotesSpinInFlight) {
    Unlockable* pad = test::Find("Club/Bar/UnlockBarGreen")->GetComponent<Unlockable>();
    money->SetMoneyAmount(500);
    WarpPlayer(pad->unlockPosition->position());
    bool spun = false;
    // The spin can only be seen while the notes fly, so the condition also looks for it on the
    // way, and once seen it stays noted.
    const auto bought = engine.StepUntil([&] {
        for (FlightSpin* spin : Scene::FindObjectsOfType<FlightSpin>()) {
            VisualTransform* drawn = spin->gameObject()->GetComponent<VisualTransform>();
            spun = spun || (drawn && drawn->rotation.y != 0);
        }
        return pad->attachedUnlockType == EUnlockType::Unlocked;
    }, 20);
    ASSERT_TRUE(bought.held);
    EXPECT_TRUE(spun) << "the notes flown to the pad turn as they fly";
    engine.Step();
    EXPECT_EQ(Bursts(), 1);
    engine.StepSeconds(2);
    EXPECT_EQ(Bursts(), 0) << "the burst clears itself away";
    for (FlightSpin* spin : Scene::FindObjectsOfType<FlightSpin>())
        EXPECT_EQ(spin->gameObject()->GetComponent<VisualTransform>()->rotation, Vector3(0)) << "at rest, as placed";
}

}  // namespace
}  // namespace bassline
