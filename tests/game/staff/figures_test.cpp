// Every figure of the club (the player, the DJ, the staff and every look of the customers) is
// built with the joints its Animator turns: a spine, a head, two arms, two legs with a knee each.
// A figure missing one would stand with that limb stiff while the rest of it walks.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/joint.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene/scene_manager.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

void Walk(Transform* at, const std::function<void(Transform*)>& visit) {
    visit(at);
    for (int i = 0; i < at->childCount(); ++i) Walk(at->GetChild(i), visit);
}

TEST(Figures, EveryFigureInTheClubHasEachJointOncePerLook) {
    test::TestEngine engine;
    engine.LoadFile("scenes/club.json");
    engine.Step(2);
    int figures = 0;
    for (GameObject* root : SceneManager::GetActiveScene().rootObjects())
        Walk(root->transform(), [&](Transform* at) {
            if (!at->gameObject()->GetComponent<Animator>()) return;
            ++figures;
            std::array<int, kBodyParts> counts{};
            Walk(at, [&](Transform* below) {
                if (const Joint* joint = below->gameObject()->GetComponent<Joint>())
                    ++counts[static_cast<size_t>(joint->part)];
            });
            const std::string path = at->gameObject()->Path();
            ASSERT_GT(counts[0], 0) << path << " has no spine";
            for (int part = 1; part < kBodyParts; ++part)
                EXPECT_EQ(counts[static_cast<size_t>(part)], counts[0])
                    << path << ": " << EnumTableOf(static_cast<BodyPart*>(nullptr)).NameOf(static_cast<BodyPart>(part));
        });
    // The player, the DJ, the waiter, the bodyguard and the pool's customers at least.
    EXPECT_GE(figures, 5);
}

}  // namespace
}  // namespace bassline
