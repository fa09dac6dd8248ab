/*
 * Checks the rich text wrappers, the delayed calls and the transform and list helpers. Delayed
 * calls depend on a live GameManager and on stepped frames, so those tests need an engine, while
 * the text wrappers are plain string functions.
 */
#include <gtest/gtest.h>

#include "game/flow/game_manager.h"
#include "game/flow/zunn_utility.h"
#include "game/utility/extension_methods.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

TEST(ZunnUtility, RichTextDecoration) {
    // Color puts a space between its tag and the text; Bold and Italic do not.
    EXPECT_EQ(ZunnUtility::Color("hi", "red"), "<color=red> hi</color>");
    EXPECT_EQ(ZunnUtility::Bold("hi"), "<b>hi</b>");
    EXPECT_EQ(ZunnUtility::Italic("hi"), "<i>hi</i>");
}

TEST(ZunnUtility, FunctionDelayerRunsOnTheGameManagerLater) {
    test::TestEngine engine;
    int calls = 0;
    ZunnUtility::FunctionDelayer([&] { ++calls; }, 0.5f);  // no game manager: dropped
    auto* gm = GameObject::Create("GM")->AddComponent<GameManager>();
    // Even a delay of zero waits for the next frame.
    ZunnUtility::FunctionDelayer([&] { ++calls; }, 0);
    EXPECT_EQ(calls, 0) << "never during the call itself";
    engine.Step();
    EXPECT_EQ(calls, 1);
    ZunnUtility::FunctionDelayer([&] { ++calls; }, 0.5f);
    // At 60 frames a second, 29 frames are 0.483 seconds, just short of the delay; the thirtieth
    // reaches 0.5.
    engine.Step(29);
    EXPECT_EQ(calls, 1);
    engine.Step(1);
    EXPECT_EQ(calls, 2);
    ZunnUtility::FunctionDelayer([&] { ++calls; }, 0.5f);
    gm->gameObject()->SetActive(false);  // the host goes away: the call never happens
    gm->gameObject()->SetActive(true);
    // Twice the delay passes, so a call that was merely paused by the deactivation would have
    // shown up by now.
    engine.Step(60);
    EXPECT_EQ(calls, 2);
}

TEST(ExtensionMethods, TransformHelpers) {
    test::TestEngine engine;
    Transform* t = GameObject::Create("T")->transform();
    t->SetPosition({1, 2, 3});
    // An axis given as nullopt keeps its value; only y changes here.
    ExtensionMethods::ChangeAxisPos(t, std::nullopt, 5.0f, std::nullopt);
    EXPECT_EQ(t->position(), Vector3(1, 5, 3));
    ExtensionMethods::ChangeAxisPosFlat(t);
    EXPECT_EQ(t->position(), Vector3(1, 0, 3));

    Transform* other = GameObject::Create("O")->transform();
    other->SetPosition({1, 0, 7});
    // From (1, 0, 3) to (1, 0, 7) the difference is (0, 0, 4), normalised to length 1.
    EXPECT_EQ(ExtensionMethods::GetDirectionBetween(t, other), Vector3(0, 0, 1));
    // Coinciding points have no direction, and the result is zero instead of a division by zero
    // length.
    EXPECT_EQ(ExtensionMethods::GetDirectionBetween(t, t), Vector3(0));

    Transform* near1 = GameObject::Create("N1")->transform();
    Transform* near2 = GameObject::Create("N2")->transform();
    near1->SetPosition({1, 0, 4});
    near2->SetPosition({1, 0, 2});  // same distance as near1 from t
    EXPECT_TRUE(ExtensionMethods::OrderByDistance({}, t).empty());
    // The distances from t are 4, 1 and 1: the nearest come first, and the tied pair keeps its
    // input order.
    EXPECT_EQ(ExtensionMethods::OrderByDistance({other, near1, near2}, t), (std::vector<Transform*>{near1, near2, other}));

    GameObject* from = GameObject::Create("From");
    GameObject* to = GameObject::Create("To");
    near1->SetParent(from->transform());
    near2->SetParent(from->transform());
    ExtensionMethods::MoveChildren(from, to);
    EXPECT_EQ(from->transform()->childCount(), 0);
    EXPECT_EQ(to->transform()->GetChild(0), near1);
    EXPECT_EQ(near1->position(), Vector3(1, 0, 4));

    auto* added = ExtensionMethods::GetOrAddComponent<GameManager>(from);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(ExtensionMethods::GetOrAddComponent<GameManager>(from), added);
    EXPECT_TRUE(ExtensionMethods::HasComponent<GameManager>(from));
}

TEST(ExtensionMethods, ListHelpers) {
    test::TestEngine engine;
    std::vector<int> empty;
    // EXPECT_THROW checks only the type, so the inner catch compares the message and rethrows for
    // the outer check.
    EXPECT_THROW(
        {
            try {
                ExtensionMethods::RemoveRandom(empty);
            } catch (const std::out_of_range& e) {
                EXPECT_STREQ(e.what(), "Cannot remove a random item from an empty list");
                throw;
            }
        },
        std::out_of_range);
    std::vector<int> list{1, 2, 3, 4, 5};
    EXPECT_EQ(ExtensionMethods::GetReversedListMembers(list), (std::vector<int>{5, 4, 3, 2, 1}));
    ExtensionMethods::ShuffleList(list);
    // The shuffled order is random, so a sorted copy shows that no element was lost or duplicated.
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5}));
    const int removed = ExtensionMethods::RemoveRandom(list);
    EXPECT_EQ(list.size(), 4u);
    // The values are distinct, so the removed one must be gone altogether.
    EXPECT_EQ(std::count(list.begin(), list.end(), removed), 0);
    std::vector<int> one{9};
    ExtensionMethods::ShuffleList(one);
    EXPECT_EQ(one, std::vector<int>{9});
}

}  // namespace
}  // namespace bassline
