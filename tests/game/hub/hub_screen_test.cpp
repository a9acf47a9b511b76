// The hub screen: counters, the panel, the play action, tabs, items and statistic-gated objects.
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "engine/tween/tweens.h"
#include "game/hub/hub_scene_ui.h"
#include "game/hub/hub_updrade_panel.h"
#include "game/hub/item_manager.h"
#include "game/hub/zq_button_controller.h"
#include "tests/game/hub/hub_test_support.h"

using namespace engine;

namespace {

// Adds to HubTest a ready HubSceneUI and the name of the active scene. Each test fills the
// component's public fields first and then steps the world, so the component starts with its
// references in place.
class HubScreenTest : public hubtest::HubTest {
protected:
    // The three labels are wired here; the panel and treeLevels stay unset until a test that needs
    // them fills them in before the first step.
    HubSceneUI& ui() {
        Object& o = app().createObject("HubSceneUI");
        auto& h = o.addComponent<HubSceneUI>();
        h.goldText = &label("Gold");
        h.xpText = &label("XP");
        h.SkillGoldText = &label("SkillGold");
        return h;
    }
    std::string activeScene() { return app().activeScene().name(); }
};

TEST_F(HubScreenTest, AFirstStartFillsTheDefaultsBeforeTheCountersReadThem) {
    HubSceneUI& h = ui();
    w().step();
    // Nothing is stored beforehand, so this value can only come from the defaults. The label
    // checks below then show that the counters read after the fill: 1000000 appears as 1M.
    EXPECT_EQ(PlayerData::Get(PlayerStat::XP), 1000000);
    EXPECT_EQ(h.xpText->text(), "1M");
    EXPECT_EQ(h.goldText->text(), "0");
    EXPECT_EQ(h.SkillGoldText->text(), "0");
}

TEST_F(HubScreenTest, CountersLandExactlyOnAValueThatKeptMoving) {
    HubSceneUI& h = ui();
    w().step();
    // A stream of credits: the target moves every frame for half a second.
    for (int i = 0; i < 25; ++i) {
        // 25 credits of 4 make the 100 expected at the end.
        PlayerData::Add(PlayerStat::Gold, 4);
        w().step();
    }
    const double stored = PlayerData::Get(PlayerStat::Gold);
    w().run(0.5f);
    // An exact comparison of doubles: the easing must finish on the stored value itself, since
    // stopping merely close to it would fail here.
    EXPECT_EQ(h.shownGold, stored);
    EXPECT_EQ(h.goldText->text(), "100");
}

TEST_F(HubScreenTest, ASpendCountsDownWithoutAJump) {
    PlayerData::Set(PlayerStat::Gold, 1000);
    HubSceneUI& h = ui();
    w().step();
    PlayerData::Set(PlayerStat::Gold, 400);
    double last = h.shownGold;
    int steps = 0;
    // The condition doubles as a probe that is evaluated while the world runs. It checks that the
    // shown value never rises, counts the times it fell, and ends the run at 400. A jump straight
    // from 1000 to 400 would count a single step.
    w().runUntil([&] {
        EXPECT_LE(h.shownGold, last);
        if (h.shownGold < last) ++steps;
        last = h.shownGold;
        return h.shownGold == 400;
    });
    EXPECT_GT(steps, 10);  // eased over many frames
    EXPECT_EQ(h.goldText->text(), "400");
}

TEST_F(HubScreenTest, ThePlayActionTakesTheLastUnlockedLevel) {
    struct Case {
        double tree, apple, sakura;
        const char* scene;  // null: nothing is loaded
    };
    // In the third row Tree is 5, AppleTree 2 and SakuraTree -1. Level3 is locked by the negative
    // value, so Level2 is the last entry above zero.
    const Case cases[] = {
        {5, 0, 0, "Level1"},
        {0, 0, 1, "Level3"},   // the last entry wins even with earlier ones locked
        {5, 2, -1, "Level2"},  // zero or negative is locked
        {0, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene ? c.scene : "none");
        // Every case repeats the fixture's teardown and setup, because a case may change the
        // active scene and write to the log. Otherwise the Level1 loaded by the first case would
        // still be active when the next one begins.
        TearDown();
        SetUp();
        for (const char* n : {"Level1", "Level2", "Level3"}) app().registerScene(n, [](Scene&) {});
        HubSceneUI& h = ui();
        h.treeLevels = {
            {PlayerStat::Tree, "Level1"}, {PlayerStat::AppleTree, "Level2"}, {PlayerStat::SakuraTree, "Level3"}};
        w().step();
        // The statistics are set after the first step and no frame runs before the call, so the
        // choice must rest on their values at the moment of the press.
        PlayerData::Set(PlayerStat::Tree, c.tree);
        PlayerData::Set(PlayerStat::AppleTree, c.apple);
        PlayerData::Set(PlayerStat::SakuraTree, c.sakura);
        const std::string before = activeScene();
        h.LoadUnlockedTreeLevel();
        // Gives a requested load a frame to take effect before the active scene is read.
        w().step();
        if (c.scene) {
            EXPECT_EQ(activeScene(), c.scene);
            // A successful choice also logs a warning, one that names the scene.
            EXPECT_TRUE(w().log().contains(LogLevel::Warning, c.scene));
        } else {
            EXPECT_EQ(activeScene(), before);
            EXPECT_TRUE(w().log().contains(LogLevel::Warning, HubSceneUI::kNoLevelWarning));
        }
    }
}

TEST_F(HubScreenTest, ThePlayActionStopsTheHubsTweensOnly) {
    app().registerScene("Level1", [](Scene&) {});
    HubSceneUI& h = ui();
    h.treeLevels = {{PlayerStat::Tree, "Level1"}};
    Object& hubThing = app().createObject("Cloud");
    Object& carried = app().createObject("LoadingScreen");
    // Marks the object to survive the scene change, which is what separates it from the Cloud
    // whose tween has to stop.
    app().dontDestroyOnLoad(carried);
    w().step();
    PlayerData::Set(PlayerStat::Tree, 1);
    Tween hubMove = tween::moveX(hubThing, 5.f, 2.f);
    Tween carriedMove = tween::moveX(carried, 5.f, 2.f);
    w().step();
    h.LoadUnlockedTreeLevel();
    // Checked before another step, so the tween must be stopped by the call itself and not by a
    // later unload of the scene.
    EXPECT_FALSE(hubMove.isActive());
    EXPECT_TRUE(carriedMove.isActive());
    // Longer than the two-second tween, which therefore has to carry on through the scene change
    // to reach 5.
    w().run(2.1f);
    EXPECT_FLOAT_EQ(carried.transform().position().x, 5.f);
}

TEST_F(HubScreenTest, ThePanelSlidesToTheFartherEndAndTurnsRoundMidSlide) {
    HubSceneUI& h = ui();
    // -150 is the midpoint of 100 and -400, 250 away from both ends, so the first toggle tests the
    // tie.
    RectTransform& panel = rect("Panel", {0, -150});
    h.panel = &panel;
    h.openPos = {0, 100};
    h.closePos = {0, -400};
    w().step();
    h.TogglePanel();  // exactly between: opens
    w().run(0.5f);
    EXPECT_EQ(panel.anchoredPosition(), Vec2(0, 100));
    // From the open end the distances are 0 and 500, so the closed end is the farther one.
    h.TogglePanel();
    w().run(0.2f);
    const float midway = panel.anchoredPosition().y;
    EXPECT_LT(midway, 100.f);
    h.TogglePanel();  // turns round from where it is, and the slide out stops
    w().run(0.5f);
    EXPECT_EQ(panel.anchoredPosition(), Vec2(0, 100));
    // No tween is left on the panel, so the abandoned slide cannot pull it away again.
    EXPECT_EQ(tweens().isTweening(panel), false);
}

TEST_F(HubScreenTest, TabsOpenOneContentAtATime) {
    Object& o = app().createObject("Tabs");
    auto& tabs = o.addComponent<HubUpdradePanel>();
    // Two separate sprites, so the comparisons below can tell an active button from a passive one.
    const SpritePtr active = Sprite::create(Texture2D::create(2, 2), {0, 0, 2, 2});
    const SpritePtr passive = Sprite::create(Texture2D::create(2, 2), {0, 0, 2, 2});
    tabs.activeButtonBgImage = active;
    tabs.passiveButtonBgImage = passive;
    std::vector<Button*> buttons;
    std::vector<Object*> contents;
    for (int i = 0; i < 3; ++i) {
        // The buttons sit at x = -300, 0 and 300. They are 200 wide, so they do not overlap and a
        // click reaches just one.
        buttons.push_back(&button("Tab" + std::to_string(i), {-300.f + 300.f * static_cast<float>(i), 0}));
        contents.push_back(&rect("Content" + std::to_string(i)).object());
        tabs.buttons.emplace_back(buttons.back());
        tabs.objects.emplace_back(contents.back());
    }
    w().step();
    EXPECT_EQ(tabs.activeIndex(), 0);
    EXPECT_TRUE(contents[0]->activeSelf());
    EXPECT_FALSE(contents[1]->activeSelf());
    EXPECT_EQ(buttons[0]->getComponent<Image>()->sprite, active);
    EXPECT_EQ(buttons[1]->getComponent<Image>()->sprite, passive);

    // Position 0, 0 on the canvas lies at 960, 540 on the screen, so the button at x = 300 is
    // pressed at 1260, 540.
    w().click({960 + 300, 540});  // the third tab
    EXPECT_EQ(tabs.activeIndex(), 2);
    EXPECT_TRUE(contents[2]->activeSelf());
    EXPECT_FALSE(contents[0]->activeSelf());
    EXPECT_EQ(buttons[2]->getComponent<Image>()->sprite, active);

    // Turned on by hand as a probe: if opening the current tab applied the states again, this
    // content would be switched off.
    contents[0]->setActive(true);
    tabs.OpenTab(2);  // the open tab: nothing happens
    EXPECT_TRUE(contents[0]->activeSelf());
    // The nearest indices outside 0 to 2, one on each side.
    for (int bad : {-1, 3}) {
        tabs.OpenTab(bad);
        EXPECT_EQ(tabs.activeIndex(), 2);
    }
    EXPECT_TRUE(w().log().contains(LogLevel::Warning, "there is no tab 3"));
}

TEST_F(HubScreenTest, TabListsOfDifferentLengthsStayInert) {
    Object& o = app().createObject("Tabs");
    auto& tabs = o.addComponent<HubUpdradePanel>();
    // One button against no contents: the mismatch is logged and no tab opens at the start, which
    // leaves the index at -1.
    tabs.buttons.emplace_back(&button("Tab"));
    Object& content = rect("Content").object();
    w().step();
    EXPECT_TRUE(w().log().contains(LogLevel::Error, HubUpdradePanel::kCountMismatchError));
    EXPECT_EQ(tabs.activeIndex(), -1);
    EXPECT_TRUE(content.activeSelf());
}

TEST_F(HubScreenTest, ItemsStepWithoutWrappingAndShowTheirPreview) {
    Object& o = app().createObject("Items");
    auto& items = o.addComponent<ItemManager>();
    Image& preview = rect("Preview").object().addComponent<Image>();
    items.previewImage = &preview;
    std::vector<Object*> cards;
    std::vector<SpritePtr> pictures;
    for (int i = 0; i < 3; ++i) {
        cards.push_back(&rect("Card" + std::to_string(i)).object());
        pictures.push_back(Sprite::create(Texture2D::create(2, 2), {0, 0, 2, 2}));
        items.items.push_back({cards.back(), pictures.back()});
    }
    w().step();
    EXPECT_TRUE(cards[0]->activeSelf());
    EXPECT_FALSE(cards[1]->activeSelf());
    EXPECT_EQ(preview.sprite, nullptr);  // the preview waits for a selection

    // The index is still -1 here although the first card is showing, and stepping back leaves it
    // so.
    items.DecreaseIndex();  // at the first: nothing
    EXPECT_EQ(items.currentIndex(), -1);
    items.IncreaseIndex();
    // Two steps from the unselected state reach 2 and not 1, so stepping counts from the first
    // card, the one already shown.
    items.IncreaseIndex();
    EXPECT_EQ(items.currentIndex(), 2);
    EXPECT_TRUE(cards[2]->activeSelf());
    EXPECT_FALSE(cards[0]->activeSelf());
    EXPECT_EQ(preview.sprite, pictures[2]);
    items.IncreaseIndex();  // at the last: nothing
    EXPECT_EQ(items.officialIndex, 2);
    // An index past the end is ignored, and both the selection and its card stay as they were.
    items.SelectItem(7);
    EXPECT_EQ(items.currentIndex(), 2);
    EXPECT_TRUE(cards[2]->activeSelf());
}

TEST_F(HubScreenTest, StatisticGatedObjectsShowWhileTheirStatisticIsAboveZero) {
    Object& o = app().createObject("Gates");
    auto& gates = o.addComponent<ZQ_ButtonController>();
    Object& play = rect("Play").object();
    Object& axe = rect("Axe").object();
    Object& skill = rect("Skill").object();
    PlayerData::Set(PlayerStat::Tree, 5);
    PlayerData::Set(PlayerStat::AxeIndex, -1);
    // The null in the axe list stands for an unassigned reference, which the controller has to
    // tolerate. DayCount is never set in this test.
    gates.statButtons = {
        {PlayerStat::Tree, {&play}}, {PlayerStat::AxeIndex, {&axe, nullptr}}, {PlayerStat::DayCount, {&skill}}};
    w().step();
    EXPECT_TRUE(play.activeSelf());
    EXPECT_FALSE(axe.activeSelf());
    EXPECT_FALSE(skill.activeSelf());  // absent reads 0
}

}  // namespace
