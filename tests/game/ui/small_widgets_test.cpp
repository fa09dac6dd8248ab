// The level text and the reaction bubble, on objects of their own in a running engine.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/persistence/resource.h"
#include "game/ui/level_text_viewer.h"
#include "game/ui/reaction_bubble.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

TEST(LevelTextViewer, ShowsTheResourcesValueWhateverTheChangePassed) {
    test::TestEngine engine;
    Resource level;  // not initialised as an asset: it does not save
    level.amount = 1;
    GameObject* object = RectTransform::CreateObject("Level");
    Text* text = object->AddComponent<Text>();
    // Adding the viewer to an inactive object lets levelProgression be set before activation, so
    // the viewer never comes alive without its resource.
    object->SetActive(false);
    auto* viewer = object->AddComponent<LevelTextViewer>();
    viewer->levelProgression = &level;
    object->SetActive(true);
    engine.Step();
    EXPECT_EQ(text->text, "Current level: 1");
    // No frame is stepped between the change and the check: the new amount has to reach the text
    // within SetAmount itself.
    level.SetAmount(3);
    EXPECT_EQ(text->text, "Current level: 3");
    viewer->SetText(99);
    EXPECT_EQ(text->text, "Current level: 3") << "the argument is not used";
    object->SetActive(false);
    level.SetAmount(4);
    EXPECT_EQ(text->text, "Current level: 3") << "no longer listening while inactive";
}

TEST(ReactionBubble, PopsFromNothingAndThenFacesTheCamera) {
    test::TestEngine engine;
    GameObject* cam = GameObject::Create("Cam");
    cam->AddComponent<Camera>();
    cam->transform()->SetEulerAngles(Vector3(55, 20, 0));
    GameObject* object = GameObject::Create("Bubble");
    auto* bubble = object->AddComponent<ReactionBubble>();
    EXPECT_EQ(object->transform()->localScale(), Vector3(0, 0, 0)) << "hidden until it pops";
    engine.Step();
    EXPECT_EQ(bubble->camTransform.get(), cam->transform());
    // The camera is already turned by (55, 20, 0), so a bubble that followed it too early would
    // show up as a changed rotation.
    const Quaternion before = object->transform()->rotation();
    engine.Step();
    EXPECT_EQ(object->transform()->rotation(), before) << "it turns only once triggered";

    bubble->BubbleUp(EOrderType::red);
    EXPECT_TRUE(bubble->isTriggered);
    // By 0.9 seconds the pop has to have settled at full size, within 1e-4 of scale 1.
    engine.StepSeconds(0.9f);
    EXPECT_NEAR(object->transform()->localScale().x, 1.0f, 1e-4f);
    const Quaternion facing = object->transform()->rotation();
    const Quaternion camera = cam->transform()->rotation();
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared: 1 means equal orientation whichever sign the bubble ended up with.
    EXPECT_NEAR(std::abs(glm::dot(facing, camera)), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace bassline
