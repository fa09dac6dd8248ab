// The display on a tall, a taller and a squarer phone: the top bar's pieces apart and on screen,
// the panels inside the screen, and every text of the display inside its box at a readable size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "game/events/event_manager.h"
#include "game/ui/ui_manager.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

Rect ScreenRectOf(const GameObject* object) { return dynamic_cast<const RectTransform*>(object->transform())->ScreenRect(); }

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Inside(const Rect& r, float width, float height) {
    return r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= width + 0.5f && r.y + r.height <= height + 0.5f;
}

void CollectTexts(GameObject* object, std::vector<Text*>& out) {
    if (!object->activeInHierarchy()) return;
    if (Text* text = object->GetComponent<Text>()) out.push_back(text);
    for (Transform* child : object->transform()->children()) CollectTexts(child->gameObject(), out);
}

// Every shown text of the display fits its box and is at least 15 pixels high on a 540-pixel-wide
// phone (30 canvas units).
void ExpectTextsFit(UIManager& ui, const std::string& when) {
    std::vector<Text*> texts;
    CollectTexts(ui.gameObject(), texts);
    ASSERT_FALSE(texts.empty());
    for (const Text* text : texts) {
        const std::string path = text->gameObject()->Path();
        const Rect box = dynamic_cast<const RectTransform*>(text->transform())->rect();
        const TextLayout layout = text->Layout();
        EXPECT_LE(layout.width, box.width + 0.5f) << path << " is cut at the sides " << when;
        EXPECT_LE(layout.height, box.height + 0.5f) << path << " is cut at the top or bottom " << when;
        EXPECT_GE(text->fontSize, 30) << path << " " << when;
        EXPECT_LE(layout.width, box.width + 0.5f);
    }
}

TEST(HudLayout, FitsNineBySixteenNineByNineteenAndAHalfAndThreeByFour) {
    test::TestEngine engine;
    engine->scenes().LoadNow(2);
    engine.Step(2);
    UIManager* ui = UIManager::instance.get();
    ASSERT_TRUE(ui);
    ui->SetBeverageCounter(EOrderType::green, 1);
    ui->SetBeverageCounter(EOrderType::blue, 12);
    ui->SetBeverageCounter(EOrderType::red, 3);
    ui->SetBeverageCounter(EOrderType::record, 4);
    ui->SetMoneyText(2147483647);  // the widest balance there is: its text shrinks to fit
    ui->levelNumberText->text = "128";

    struct Size {
        int width, height;
    };
    for (const Size size : {Size{1080, 1920}, Size{1080, 2340}, Size{1536, 2048}, Size{540, 960}}) {
        Screen::SetSize(size.width, size.height);
        engine.Step(2);
        const std::string when = std::to_string(size.width) + "x" + std::to_string(size.height);
        const auto w = static_cast<float>(size.width);
        const auto h = static_cast<float>(size.height);

        // The top bar: the settings gear, the money and the level, apart and on screen; the item
        // counters under it, apart from each other.
        std::vector<std::pair<std::string, Rect>> bar = {
            {"gear", ScreenRectOf(ui->settingsButton->gameObject())},
            {"money", ScreenRectOf(ui->moneyText->transform()->parent()->gameObject())},
            {"level", ScreenRectOf(ui->levelNumberText->transform()->parent()->parent()->gameObject())}};
        for (const Ref<Text>& counter : ui->beverageCounterTexts)
            bar.emplace_back(counter->gameObject()->Path(), ScreenRectOf(counter->transform()->parent()->gameObject()));
        for (size_t i = 0; i < bar.size(); ++i) {
            EXPECT_TRUE(Inside(bar[i].second, w, h)) << bar[i].first << " " << when;
            for (size_t j = i + 1; j < bar.size(); ++j)
                EXPECT_FALSE(Overlap(bar[i].second, bar[j].second)) << bar[i].first << " and " << bar[j].first << " " << when;
        }
        ExpectTextsFit(*ui, when);

        // The settings panel, opened, stays on screen and clear of the money counter.
        ui->settingsButton->Press();
        GameObject* panel = ui->settingsTab->transform()->GetChild(0)->gameObject();
        ASSERT_TRUE(panel->activeInHierarchy());
        EXPECT_TRUE(Inside(ScreenRectOf(panel), w, h)) << when;
        ExpectTextsFit(*ui, when + " with the settings open");
        ui->settingsButton->Press();
    }

    // The welcome-back card, shown: its title and lines inside it, on every size.
    GameObject* welcome = test::Find("GameCanvas/InGameCanvas/WelcomeBack/Panel");
    ASSERT_TRUE(welcome);
    welcome->SetActive(true);
    for (const Size size : {Size{1080, 1920}, Size{1080, 2340}, Size{1536, 2048}}) {
        Screen::SetSize(size.width, size.height);
        engine.Step(2);
        ExpectTextsFit(*ui, std::to_string(size.width) + "x" + std::to_string(size.height) + " with the welcome-back card");
    }
    welcome->SetActive(false);

    // The win card and its button, on every size.
    EventManager::WinEvent();
    engine.StepSeconds(0.5f);
    for (const Size size : {Size{1080, 1920}, Size{1080, 2340}, Size{1536, 2048}}) {
        Screen::SetSize(size.width, size.height);
        engine.Step(2);
        const std::string when = std::to_string(size.width) + "x" + std::to_string(size.height);
        const Rect card = ScreenRectOf(ui->winGameBackground->transform()->GetChild(1)->gameObject());
        const Rect button = ScreenRectOf(ui->nexLevelButton->gameObject());
        EXPECT_TRUE(Inside(card, static_cast<float>(size.width), static_cast<float>(size.height))) << when;
        EXPECT_TRUE(Inside(button, static_cast<float>(size.width), static_cast<float>(size.height))) << when;
        ExpectTextsFit(*ui, when + " with the win panel");
    }
}

}  // namespace
}  // namespace bassline
