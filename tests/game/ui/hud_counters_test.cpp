// The heads-up display's money counter and carried-item counters.
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "game/stations/counter_scene.h"

namespace bassline {
namespace {

// Checks the display's money and item counters, first through the small counter scene whose
// display, money and Counter helpers the base fixture supplies, then in the full club scene.
// Changes are made by direct calls on the display or the money manager, and texts and scales are
// read back, with frames stepped where an animation has to run.
class HudCounters : public test::CounterScene {
protected:
    void SetUp() override {
        CounterScene::SetUp();
        engine.Step();
    }
    // The pop scales the pill around the text, so the tests watch the parent's scale and not the
    // text's own.
    Transform* MoneyPill() const { return ui->moneyText->transform()->parent(); }
};

// The index is a place among the four counters and does not follow the order of the values: 1, 2,
// 4 and 6 give 3, 2, 0 and 1. The values between them, zero, negatives and 7 give -1, which stands
// for no counter.
TEST(HudCounterIndex, FollowsTheKindsValue) {
    struct Case {
        int value, index;
    };
    for (Case c : {Case{1, 3}, Case{2, 2}, Case{3, -1}, Case{4, 0}, Case{5, -1}, Case{6, 1}, Case{0, -1}, Case{7, -1},
                   Case{-2, -1}})
        EXPECT_EQ(UIManager::GetConvertedBeverageType(static_cast<EOrderType>(c.value)), c.index) << c.value;
}

TEST_F(HudCounters, CountersAddUpShowAndHide) {
    // Three steps up and one down leave 2, so amounts are added to the count and do not replace
    // it.
    for (int i = 0; i < 3; ++i) ui->SetBeverageCounter(EOrderType::red, 1);
    ui->SetBeverageCounter(EOrderType::red, -1);
    EXPECT_EQ(Counter(EOrderType::red), "2");
    EXPECT_TRUE(CounterShown(EOrderType::red));
    ui->SetBeverageCounter(EOrderType::red, -1);
    ui->SetBeverageCounter(EOrderType::red, -1);
    EXPECT_EQ(Counter(EOrderType::red), "0");
    EXPECT_FALSE(CounterShown(EOrderType::red));
    ui->SetBeverageCounter(EOrderType::red, -1);
    EXPECT_EQ(Counter(EOrderType::red), "0") << "never below zero";
    // One up from zero must read 1. Had the extra decrement been remembered as -1 behind the text,
    // this would read 0.
    ui->SetBeverageCounter(EOrderType::red, 1);
    EXPECT_EQ(Counter(EOrderType::red), "1");
    ui->SetBeverageCounter(EOrderType::empty, 1);  // no counter: nothing happens

    ui->SetBeverageCounter(EOrderType::green, 2);
    ui->SetBeverageCounter(EOrderType::record, 1);
    ui->ResetAllBeverageCounters();
    // The reset has to cover counters in different states: green, red and record are above zero
    // here, while blue was never touched.
    for (EOrderType kind : {EOrderType::green, EOrderType::blue, EOrderType::red, EOrderType::record}) {
        EXPECT_EQ(Counter(kind), "0");
        EXPECT_FALSE(CounterShown(kind));
    }
}

TEST_F(HudCounters, TheMoneyCounterPopsOnceWhileAPopRuns) {
    engine.StepSeconds(0.5f);  // the starting balance's pop is over
    ASSERT_EQ(MoneyPill()->localScale(), Vector3(1, 1, 1));
    money->IncreaseMoney(1);
    // Read before a frame is stepped, so the jump to 1.1 happens within the call that changes the
    // money.
    EXPECT_FLOAT_EQ(MoneyPill()->localScale().x, 1.1f) << "pops from 1.1";
    engine.StepSeconds(0.15f);
    const float midway = MoneyPill()->localScale().x;
    money->IncreaseMoney(1);
    EXPECT_EQ(ui->moneyText->text, "102");
    // The second change updates the text at once but leaves the running pop where it was; a
    // restarted pop would be back at 1.1. The scale is then at rest 0.3 s after the first change.
    EXPECT_FLOAT_EQ(MoneyPill()->localScale().x, midway) << "no second pop";
    engine.StepSeconds(0.15f);
    EXPECT_EQ(MoneyPill()->localScale(), Vector3(1, 1, 1));
}

TEST_F(HudCounters, ASecondDisplayRemovesItself) {
    Ref<GameObject> copy = GameObject::Create("SecondHud");
    copy->AddComponent<UIManager>();
    // The frame lets the second display find the first one and destroy its own object, after which
    // the reference to it reads as empty.
    engine.Step();
    EXPECT_EQ(UIManager::instance.get(), ui);
    EXPECT_FALSE(copy);
}

TEST(ClubHud, ReadsOnAPhoneAndKeepsTheDisplaysChildLayout) {
    test::TestEngine engine;
    engine.LoadFile("scenes/club.json");
    engine.Step(2);
    UIManager* ui = UIManager::instance.get();
    ASSERT_TRUE(ui);
    Transform* canvas = ui->transform();
    // The display's fixed shape: [2] in-game, [2][1][1] its playing part, [2][0][2][1] a text.
    ASSERT_GE(canvas->childCount(), 3);
    EXPECT_FALSE(canvas->GetChild(0)->gameObject()->activeSelf()) << "logo canvas";
    EXPECT_FALSE(canvas->GetChild(1)->gameObject()->activeSelf()) << "loading canvas";
    Transform* inGame = canvas->GetChild(2);
    // Six backgrounds, then the indicators' layer: over the end panels' backgrounds (which hide
    // the indicator), under every other panel.
    ASSERT_EQ(inGame->GetChild(0)->GetChild(0)->childCount(), 7);
    EXPECT_EQ(inGame->GetChild(0)->GetChild(0)->GetChild(6)->gameObject()->name, "Indicators");
    EXPECT_EQ(inGame->GetChild(0)->GetChild(1)->GetChild(3)->childCount(), 2) << "the settings tab: panel and gear";
    EXPECT_NE(inGame->GetChild(0)->GetChild(2)->GetChild(1)->gameObject()->GetComponent<Text>(), nullptr);
    EXPECT_NE(inGame->GetChild(1)->GetChild(5)->GetChild(0)->GetChild(1)->gameObject()->GetComponent<Text>(), nullptr);
    Transform* playing = inGame->GetChild(1)->GetChild(1);
    EXPECT_TRUE(ui->moneyText->transform()->IsChildOf(playing));

    // The money counter at the top, the item counters under it, all large enough for a phone.
    ui->SetBeverageCounter(EOrderType::red, 1);
    engine.Step();
    auto* moneyRect = dynamic_cast<RectTransform*>(ui->moneyText->transform());
    const Rect money = moneyRect->ScreenRect();
    // Screen y grows upwards and a Rect's y is its lower edge, so the whole counter lies above
    // 1632 of 1920 pixels.
    EXPECT_GT(money.y, 1920 * 0.85f);
    EXPECT_GE(ui->moneyText->fontSize, 60);
    ASSERT_EQ(ui->beverageCounterTexts.size(), 4u);
    for (const Ref<Text>& text : ui->beverageCounterTexts) {
        EXPECT_GE(text->fontSize, 56);
        EXPECT_NE(text->transform()->parent()->GetChild(0)->name(), "") << "each counter has its icon";
    }
    // Index 2 is the red counter, the one raised above, as its text of 1 confirms. Its upper edge
    // must stay below the money text's lower edge.
    const Rect red = dynamic_cast<RectTransform*>(ui->beverageCounterTexts[2]->transform())->ScreenRect();
    EXPECT_LT(red.y + red.height, money.y) << "under the money counter";
    EXPECT_EQ(ui->beverageCounterTexts[2]->text, "1");
}

}  // namespace
}  // namespace bassline
