// The story as a player meets it, headless, through the real hub: the opening with the name, the
// first run, day 2 and the notebook, the closing and its epilogue, and a quiet hub after it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/app.h"
#include "engine/core/random.h"
#include "engine/platform/input.h"
#include "engine/store/settings_store.h"
#include "engine/testing/world.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_service.h"
#include "game/flow/zq_main_menu_manager.h"
#include "game/gathering/gathering_scene_ui.h"
#include "game/hub/hub_scene_ui.h"
#include "game/hub/skill_button.h"
#include "game/hub/skill_tree_manager.h"
#include "game/player_data/player_data.h"
#include "game/story/day_manager.h"
#include "game/story/vn_manager.h"
#include "tests/game/game_test_support.h"

using engine::LogLevel;

namespace {

class StoryTour : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Random::shared().initState(777);
        PlayerData::BindStore(&world.store());
        gametest::bootGame(world.app());
    }
    void TearDown() override { PlayerData::BindStore(nullptr); }

    VNManager* vn() { return world.app().findObjectOfType<VNManager>(); }
    engine::Object* panel() { return vn() ? vn()->vnPanel.get() : nullptr; }
    std::string body() { return vn()->dialogueText ? vn()->dialogueText->text() : ""; }
    // Presses on the dialogue (never on a button) until `done`; each press completes or advances.
    bool clickUntil(const std::function<bool()>& done, int presses = 60) {
        for (int i = 0; i < presses; ++i) {
            if (done()) return true;
            world.click({1500.f, 700.f});
            world.step(3);
        }
        return done();
    }
    std::vector<engine::Button*> choices() {
        std::vector<engine::Button*> out;
        if (engine::Object* c = vn()->choiceContainer.get())
            for (engine::Transform* t : c->transform().children())
                if (!t->object().destroyed())
                    if (auto* b = t->object().getComponentInChildren<engine::Button>()) out.push_back(b);
        return out;
    }
    void press(engine::Object& o) {
        world.app().service<engine::UiService>().updateLayout();
        world.click(engine::rectTransformOf(o).screenRect().center());
        world.step(2);
    }
    // The choice of the current node that says `english` (the test runs without a language).
    void choose(const std::string& english) {
        ASSERT_TRUE(clickUntil([&] { return !choices().empty(); }));
        for (engine::Button* b : choices())
            if (b->object().getComponentInChildren<engine::Label>()->text() == english) {
                press(b->object());
                return;
            }
        FAIL() << "no choice says " << english;
    }
    // Sweeps a run until it is paid out, then leaves through the end panel's upgrade button,
    // which ends the day.
    void playARun() {
        auto* hub = world.app().findObjectOfType<HubSceneUI>();
        ASSERT_NE(hub, nullptr);
        PlayerData::Set(PlayerStat::Tree, 400);
        hub->LoadUnlockedTreeLevel();
        ASSERT_TRUE(world.runUntil([&] { return world.app().activeScene().name() != "HUBScene"; }, 600));
        float t = 0.f;
        ASSERT_TRUE(world.runUntil(
            [&] {
                t += world.dt();
                world.pointerMove({960.f + 500.f * std::sin(t * 0.3f), 420.f + 150.f * std::sin(t * 0.5f)});
                GatheringSceneUI* ui = GatheringSceneUI::Instance.get();
                return ui && ui->paid();
            },
            60 * 600));
        world.run(8.f);
        engine::Object* upgrade = world.app().find("UpgradeButton");
        ASSERT_NE(upgrade, nullptr);
        press(*upgrade);
        ASSERT_TRUE(world.runUntil([&] { return world.app().activeScene().name() == "HUBScene"; }, 600));
        world.run(3.f);  // the loading screen slides away
    }
    engine::testing::World world;
};

TEST_F(StoryTour, FromTheOpeningToTheEpilogue) {
    // Day 1, a fresh store: the opening plays by itself.
    world.load("HUBScene");
    world.step(2);
    ASSERT_NE(vn(), nullptr);
    EXPECT_TRUE(vn()->isActive());
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(panel()->activeSelf());
    EXPECT_EQ(vn()->currentNodeIndex(), 0);
    EXPECT_GT(vn()->nodes.size(), 49u);
    // The first line types out by itself, with blips.
    ASSERT_TRUE(world.runUntil([&] { return !vn()->isTyping(); }, 60 * 30));
    EXPECT_GT(vn()->typeSoundsPlayed(), 3);

    // The name panel: typed, confirmed with Return, used from the next line.
    ASSERT_TRUE(clickUntil([&] { return vn()->askingForName(); }));
    world.input().addText("Ada");
    world.step();
    world.key(engine::Key::Return);
    world.step();
    EXPECT_FALSE(vn()->askingForName());
    EXPECT_EQ(world.store().getString("PlayerName"), "Ada");
    ASSERT_TRUE(clickUntil([&] { return !vn()->isTyping(); }));
    EXPECT_NE(body().find("Ada"), std::string::npos) << body();

    // The tour, then off to the forest.
    choose("Show me around");
    EXPECT_EQ(vn()->currentNodeIndex(), 2);
    choose("Let's go");
    EXPECT_EQ(vn()->currentNodeIndex(), 3);
    ASSERT_TRUE(clickUntil([&] { return !vn()->isActive(); }));
    EXPECT_FALSE(panel()->activeSelf());
    EXPECT_EQ(PlayerData::Get(PlayerStat::VNIndex), 3.0);

    // A run ends the day: the hub on day 2 plays nothing by itself.
    playARun();
    EXPECT_EQ(PlayerData::Get(PlayerStat::DayCount), 2.0);
    ASSERT_NE(vn(), nullptr);
    EXPECT_FALSE(vn()->isActive());
    EXPECT_EQ(vn()->playerName, "Ada") << "the name is read back on a new hub";

    // Day 2: the skill-tree button pulses and its press plays the notebook (node 4).
    engine::Object* skill = world.app().find("SkillTreeButton");
    ASSERT_NE(skill, nullptr);
    auto* days = world.app().findObjectOfType<DayManager>();
    ASSERT_NE(days, nullptr);
    EXPECT_TRUE(skill->activeInHierarchy());
    EXPECT_TRUE(days->isPulsing(days->SkillTreeIndicator));
    press(*skill);
    EXPECT_EQ(vn()->currentNodeIndex(), 4);
    EXPECT_TRUE(vn()->isActive());
    ASSERT_TRUE(clickUntil([&] { return !vn()->isActive(); }));

    // Every skill bought to its top level: the tree's completion starts the closing (48).
    ASSERT_NE(SkillTreeManager::Instance.get(), nullptr);
    PlayerData::Set(PlayerStat::Gold, 1e30);
    for (int round = 0; round < 200 && vn()->currentNodeIndex() != 48; ++round)
        for (SkillButton* s : world.app().findObjectsOfType<SkillButton>(true))
            if (!s->IsMaxed() && vn()->currentNodeIndex() != 48) s->OnClick();
    EXPECT_EQ(vn()->currentNodeIndex(), 48);
    EXPECT_TRUE(vn()->isActive());
    EXPECT_EQ(PlayerData::Get(PlayerStat::VNIndex), 48.0);
    choose("Let's celebrate");
    EXPECT_EQ(vn()->currentNodeIndex(), 49);
    ASSERT_TRUE(clickUntil([&] { return !vn()->isActive(); }));
    EXPECT_EQ(PlayerData::Get(PlayerStat::VNIndex), 49.0);

    // A further hub load plays nothing.
    world.load("HUBScene");
    world.step(5);
    ASSERT_NE(vn(), nullptr);
    EXPECT_FALSE(vn()->isActive());
    EXPECT_FALSE(panel()->activeSelf());
    EXPECT_EQ(PlayerData::Get(PlayerStat::VNIndex), 49.0);

    for (const auto& e : world.log().entries())
        if (e.level == LogLevel::Error) ADD_FAILURE() << e.text;
}

// Day 3: the axe-upgrade button arrives pulsing; its first press ever plays the grindstone.
TEST_F(StoryTour, OnDayThreeTheAxeButtonPlaysTheGrindstoneOnce) {
    PlayerData::Set(PlayerStat::VNIndex, 4);
    PlayerData::Set(PlayerStat::DayCount, 3);
    world.load("HUBScene");
    world.run(1.5f);  // the panel wipe uncovers the hub
    engine::Object* axe = world.app().find("AxeUpgradeButton");
    ASSERT_NE(axe, nullptr);
    auto* days = world.app().findObjectOfType<DayManager>();
    ASSERT_NE(days, nullptr);
    EXPECT_TRUE(days->isPulsing(days->AxeUpgradeIndicator));
    EXPECT_FALSE(days->isPulsing(days->SkillTreeIndicator));
    press(*axe);
    EXPECT_EQ(vn()->currentNodeIndex(), 5);
    ASSERT_TRUE(vn()->isActive());
    EXPECT_TRUE(axe->activeInHierarchy()) << "from day 3 node starts leave the buttons be";
    ASSERT_TRUE(clickUntil([&] { return !vn()->isActive(); }));

    world.load("HUBScene");
    world.run(1.5f);  // the panel wipe uncovers the hub
    axe = world.app().find("AxeUpgradeButton");
    ASSERT_NE(axe, nullptr);
    press(*axe);
    EXPECT_FALSE(vn()->isActive()) << "only the first press ever";
    EXPECT_EQ(PlayerData::Get(PlayerStat::VNIndex), 5.0);
}

TEST_F(StoryTour, TheOpeningReplaysUntilAnotherNodeStarts) {
    world.load("HUBScene");
    world.step(2);
    ASSERT_TRUE(vn()->isActive());
    // Escape does nothing while the dialogue is up.
    world.key(engine::Key::Escape);
    world.step();
    auto* menu = world.app().findObjectOfType<ZQ_MainMenuManager>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->VisualNovelPanel.get(), panel());
    ASSERT_NE(menu->escPanel.get(), nullptr);
    EXPECT_FALSE(menu->escPanel->activeSelf());
    world.load("HUBScene");
    world.step(2);
    EXPECT_TRUE(vn()->isActive());
    EXPECT_EQ(vn()->currentNodeIndex(), 0);
    EXPECT_EQ(PlayerData::Get(PlayerStat::VNIndex), 0.0);
}

}  // namespace
