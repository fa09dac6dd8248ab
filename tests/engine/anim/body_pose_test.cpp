// Figures posed by their Animator through their joints, measured where they are drawn: the
// posed world positions of a hand and a foot (PoseTable), with the game's controller assets.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/joint.h"
#include "engine/anim/pose_table.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

GameObject* Child(GameObject* parent, const char* name, Vector3 position, BodyPart* part = nullptr) {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetParent(parent->transform(), false);
    object->transform()->SetLocalPosition(position);
    if (part) object->AddComponent<Joint>()->part = *part;
    return object;
}

// A figure facing +z with a right arm and a left leg with its knee, as the content builds them.
struct Figure {
    explicit Figure(AnimatorController* controller) {
        root = GameObject::Create("Figure");
        root->transform()->SetPosition({3, 0, 1});
        GameObject* model = Child(root, "Model", {0, 0, 0});
        model->transform()->SetLocalScale(Vector3(1.3f));
        animator = model->AddComponent<Animator>();
        animator->controller = controller;
        BodyPart spine = BodyPart::Spine, arm = BodyPart::ArmR, armL = BodyPart::ArmL, leg = BodyPart::LegL,
                 knee = BodyPart::KneeL;
        GameObject* torso = Child(model, "Spine", {0, 0.55f, 0}, &spine);
        shoulder = Child(torso, "ShoulderR", {0.33f, 0.55f, 0}, &arm);
        hand = Child(shoulder, "HandR", {0, -0.5f, 0});
        shoulderL = Child(torso, "ShoulderL", {-0.33f, 0.55f, 0}, &armL);
        handL = Child(shoulderL, "HandL", {0, -0.5f, 0});
        hip = Child(model, "HipL", {-0.12f, 0.55f, 0}, &leg);
        GameObject* kneeJoint = Child(hip, "KneeL", {0, -0.27f, 0}, &knee);
        foot = Child(kneeJoint, "FootL", {0, -0.27f, 0.05f});
    }
    Vector3 Posed(GameObject* part) const {
        PoseTable table;
        table.Build(*EngineCore::GetSystem<AnimationSystem>());
        return Vector3(table.PosedWorld(*part->transform())[3]);
    }
    GameObject* root = nullptr;
    Animator* animator = nullptr;
    GameObject *shoulder = nullptr, *hand = nullptr, *shoulderL = nullptr, *handL = nullptr, *hip = nullptr, *foot = nullptr;
};

class BodyPoseTest : public ::testing::Test {
protected:
    AnimatorController* Controller(const char* name) { return engine->content().GetAsset<AnimatorController>(name); }
    test::TestEngine engine{test::WithContent(test::GameContent())};
};

TEST_F(BodyPoseTest, AWalkingFiguresLimbsSwingOnceAStrideAtThePaceOfWalkMultiplier) {
    for (const float multiplier : {0.8f, 1.0f, 1.88f}) {
        Figure figure(Controller("WorkerController"));
        figure.animator->SetTrigger("WorkerWalk");
        figure.animator->SetFloat("walkMultiplier", multiplier);
        engine.StepSeconds(0.5f);  // past the blend in
        // The hand swings forward and back: count the times it passes the shoulder going forward.
        const float shoulderZ = figure.shoulder->transform()->position().z;
        std::vector<float> forwardPasses;
        float previous = figure.Posed(figure.hand).z - shoulderZ;
        float reach = 0;
        for (int frame = 1; frame <= 240; ++frame) {
            engine.Step();
            const float z = figure.Posed(figure.hand).z - shoulderZ;
            reach = std::max(reach, std::abs(z));
            if (previous < 0 && z >= 0) forwardPasses.push_back(static_cast<float>(frame) / 60);
            previous = z;
        }
        ASSERT_GE(forwardPasses.size(), 2u) << multiplier;
        const float period = (forwardPasses.back() - forwardPasses.front()) / static_cast<float>(forwardPasses.size() - 1);
        EXPECT_NEAR(period, 1.0f / multiplier, 0.03f) << "one stride a cycle; multiplier " << multiplier;
        EXPECT_GT(reach, 0.15f) << "the arm swings visibly";
        Destroy(figure.root);
    }
}

TEST_F(BodyPoseTest, AChangeOfStateBlendsFromThePoseShownWithoutAJump) {
    Figure figure(Controller("WorkerController"));
    figure.animator->SetTrigger("WorkerWalk");
    engine.StepSeconds(0.37f);
    const Vector3 hand = figure.Posed(figure.hand), foot = figure.Posed(figure.foot);
    figure.animator->SetTrigger("StackIdle");
    figure.animator->SetTrigger("WorkerIdle");
    figure.animator->SetTrigger("StackIdle");  // a chain of changes within the frame
    EXPECT_LT(glm::distance(figure.Posed(figure.hand), hand), 1e-4f);
    EXPECT_LT(glm::distance(figure.Posed(figure.foot), foot), 1e-4f);
    // Frame by frame the hand moves on smoothly to the tray, held out in front at chest height.
    Vector3 last = hand;
    for (int frame = 0; frame < 30; ++frame) {
        engine.Step();
        const Vector3 now = figure.Posed(figure.hand);
        EXPECT_LT(glm::distance(now, last), 0.12f) << "frame " << frame;
        last = now;
    }
    const Vector3 shoulder = figure.shoulder->transform()->position();
    EXPECT_GT(last.z - shoulder.z, 0.5f) << "held out in front";
    EXPECT_NEAR(last.y, shoulder.y, 0.25f);
    const Vector3 left = figure.Posed(figure.handL);
    EXPECT_NEAR(left.z, last.z, 0.01f) << "both hands under the tray";
    EXPECT_NEAR(left.y, last.y, 0.01f);
    const float middle = figure.root->transform()->position().x;
    EXPECT_NEAR(middle - left.x, last.x - middle, 0.05f) << "either side of the middle";
    EXPECT_EQ(figure.animator->blendWeight(), 1.0f);
}

TEST_F(BodyPoseTest, EachStateHoldsTheBodyItsOwnWay) {
    struct Case {
        const char* state;
        // Where the hand and the foot are against the shoulder and the hip, after a while.
        float handForward, handAbove, footForward, hipDrop;
    };
    // NaN: not measured.
    const float any = std::nanf("");
    const Case cases[] = {
        {"WorkerSit", any, any, 0.2f, 0.2f},         // thighs level, feet in front, seat lower
        {"WorkerAngrySit", 0.25f, any, 0.2f, 0.2f},  // fists on the table
        {"WorkerDance", any, 0.05f, any, any},       // a move with the hands up high comes first
        {"Vomit", 0.1f, any, any, any},              // bent over, hands on the knees
    };
    for (const Case& c : cases) {
        Figure figure(Controller("CustomerController"));
        figure.animator->SetTrigger(c.state);
        engine.StepSeconds(0.6f);
        const Vector3 shoulder = figure.Posed(figure.shoulder), hand = figure.Posed(figure.hand);
        const Vector3 hip = figure.Posed(figure.hip), foot = figure.Posed(figure.foot);
        const float restHip = figure.hip->transform()->position().y;
        auto atLeast = [&](float measured, float least, const char* what) {
            if (std::isnan(least)) return;
            EXPECT_GT(measured, least) << c.state << ": " << what;
        };
        atLeast(hand.z - shoulder.z, c.handForward, "hand in front of the shoulder");
        atLeast(hand.y - shoulder.y, c.handAbove, "hand above the shoulder");
        atLeast(foot.z - hip.z, c.footForward, "foot in front of the hip");
        atLeast(restHip - hip.y, c.hipDrop, "hips lowered");
        Destroy(figure.root);
    }
}

}  // namespace
}  // namespace bassline
