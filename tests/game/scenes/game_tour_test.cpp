/*
 * Plays the game headless: it presses objects by name, lets the world run and reads the resulting
 * state back. The fixture's world supplies the store behind the static PlayerData, so what a test
 * sets there is what the game reads. Each test enters a first scene and then alternates an action
 * with a bounded runUntil, because scene changes take time and the next action needs its target to
 * exist. The gathering interface is looked up again through its Instance as scenes come and go,
 * while the loading controller is held from the hub to the end of the long tour.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/app.h"
#include "engine/core/random.h"
#include "engine/locale/localized_text.h"
#include "engine/testing/world.h"
#include "game/flow/loading_screen_controller.h"
#include "game/flow/scene_transition.h"
#include "game/flow/zq_main_menu_manager.h"
#include "game/gathering/gathering_scene_ui.h"
#include "game/hub/hub_scene_ui.h"
#include "game/player_data/player_data.h"
#include "game/scenes/flow_canvases.h"
#include "game/scenes/game_scenes.h"
#include "tests/game/game_test_support.h"

using engine::LogLevel;
using engine::Object;

namespace {

// The whole game as a player meets it, headless: the main menu, the hub, a run, its payout, the
// skill tree, and back to the menu.
class GameTour : public ::testing::Test {
protected:
    // The fixed seed makes draws from the shared generator repeat from run to run. The store is
    // bound before the boot, so player data touched while booting already goes to this world.
    void SetUp() override {
        engine::Random::shared().initState(4242);
        PlayerData::BindStore(&world.store());
        gametest::bootGame(world.app());
    }
    // PlayerData is static and outlives the fixture. TearDown runs before the world member is
    // destroyed, so the binding is dropped while the store still exists.
    void TearDown() override { PlayerData::BindStore(nullptr); }
    engine::App& app() { return world.app(); }
    std::string scene() { return app().activeScene().name(); }

    Object* named(const std::string& name) { return gametest::named(app(), name); }
    void press(const std::string& name) { gametest::press(world, name); }
    bool wipeClear() { return gametest::wipeClear(app()); }
    engine::testing::World world;
};

TEST_F(GameTour, MenuToHubToARunToTheSkillTreeAndBack) {
    PlayerData::Set(PlayerStat::VNIndex, 3);  // past the opening dialogue, which holds the hub until it ends
    game::enterFirstScene(app(), game::startSceneName());
    world.step();
    ASSERT_EQ(scene(), "MainMenu");
    // The scene already has its name while the wipe still covers it, so the name alone is not
    // enough to start pressing buttons.
    ASSERT_TRUE(world.runUntil([&] { return wipeClear(); }, 120)) << "the wipe uncovers the menu";
    press("OK");  // the first start asks for a screen size

    press("Play");
    ASSERT_TRUE(world.runUntil([&] { return scene() == "HUBScene" && wipeClear(); }, 300));

    // A player well into the game: a crowded field that a sweep cannot miss.
    PlayerData::Set(PlayerStat::Tree, 400);
    PlayerData::Set(PlayerStat::DayCount, 3);  // the skill tree's button shows from the third day
    // Reads back the 3 set above; the later checks of dayBefore + 1 therefore expect 4.
    const double dayBefore = PlayerData::Get(PlayerStat::DayCount);
    world.step();
    press("Play");
    // This pointer is used through the run, the return to the hub and the end of the loading, so
    // the controller has to survive those scene changes.
    LoadingScreenController* loading = LoadingScreenController::Instance.get();
    ASSERT_NE(loading, nullptr);
    ASSERT_TRUE(loading->isLoading()) << "the hub plays through the loading screen";
    // Waits for whatever scene follows the hub, without fixing which level it is; the name is kept
    // for a check at the end.
    ASSERT_TRUE(world.runUntil([&] { return scene() != "HUBScene"; }, 300));
    const std::string level = scene();

    // The run waits for the start screen, which starts it.
    ASSERT_TRUE(world.runUntil([&] { return loading->startScreenPanel->activeSelf(); }, 600));
    // The start screen is up at this point, so a countdown already running would cost the player
    // time before the run begins.
    EXPECT_FALSE(GatheringSceneUI::Instance->isCountdownRunning);
    ASSERT_TRUE(world.runUntil([&] { return GatheringSceneUI::Instance->isCountdownRunning; }, 120));

    // Drift slowly over the field, as a player lingers on trees, until the run is paid out.
    const double goldBefore = PlayerData::Get(PlayerStat::Gold);
    float t = 0.f;
    bool paid = world.runUntil(
        [&] {
            t += world.dt();
            // The pointer swings between 460 and 1460 across and 270 and 570 up and down. The two
            // rates differ, 0.3 and 0.5, so the path spreads over the field instead of going back
            // and forth on one line.
            world.pointerMove({960.f + 500.f * std::sin(t * 0.3f), 420.f + 150.f * std::sin(t * 0.5f)});
            // Fetched on each call and tested for null, so the predicate does not rely on a
            // pointer from an earlier step.
            GatheringSceneUI* ui = GatheringSceneUI::Instance.get();
            return ui && ui->paid();
        },
        60 * 600);
    ASSERT_TRUE(paid);
    GatheringSceneUI* ui = GatheringSceneUI::Instance.get();
    EXPECT_GT(ui->paidTotal(), 0.0) << "sweeping the field felled something";
    // The total shown and the gold received must agree: starting from 100 gold, a paid total of 25
    // has to leave 125.
    EXPECT_DOUBLE_EQ(PlayerData::Get(PlayerStat::Gold), goldBefore + ui->paidTotal());

    // Skills, clicked twice: the second click lands on the loading canvas.
    ASSERT_TRUE(world.runUntil([&] { return named("SkillsButton") != nullptr; }, 60 * 10));
    world.run(0.5f);  // popped in
    press("SkillsButton");
    press("SkillsButton");
    // Checked after both clicks: the day must be 4, and a day counted once per click would show as
    // 5.
    EXPECT_DOUBLE_EQ(PlayerData::Get(PlayerStat::DayCount), dayBefore + 1) << "one day per run";
    // The press leaves this request on the controller, which carries it into the hub. It must be
    // cleared again once loading has finished, as checked further down.
    ASSERT_TRUE(loading->openAbilityPanelAfterHub);
    ASSERT_TRUE(world.runUntil([&] { return scene() == "HUBScene"; }, 300));
    ASSERT_TRUE(world.runUntil([&] { return loading->AbilityImages[0]->activeSelf(); }, 120))
        << "the skill-tree variant";
    auto* text = loading->hubLoadingText->getComponent<engine::LocalizedText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->key(), "flow.toSkillTree");
    for (Object* root : app().activeScene().rootObjects())
        if (root->name() == "SkillCanvas") {
            EXPECT_TRUE(root->activeSelf()) << "the tree is open";
        }
    // Escape is pressed after this wait, when the loading screen no longer stands over the hub.
    ASSERT_TRUE(world.runUntil([&] { return !loading->isLoading(); }, 300));
    EXPECT_FALSE(loading->openAbilityPanelAfterHub);

    // Escape, then back to the menu through the wipe.
    world.key(engine::Key::Escape);
    Object* esc = named("EscPanel");
    ASSERT_NE(esc, nullptr) << "the hub's Escape panel is open";
    press("MainMenu");
    ASSERT_TRUE(world.runUntil([&] { return scene() == "MainMenu" && wipeClear(); }, 300));
    // Makes sure that the scene which followed the hub was not the menu, which would have made the
    // tour pass through no level.
    EXPECT_NE(level, "MainMenu");
    // Counted at the end of the tour, after several scene loads, so a second copy made by any of
    // them would show here.
    EXPECT_EQ(app().findObjectsOfType<SceneTransition>().size(), 1u) << "one wipe, made at start-up";
    EXPECT_EQ(app().findObjectsOfType<LoadingScreenController>().size(), 1u);

    EXPECT_DOUBLE_EQ(PlayerData::Get(PlayerStat::DayCount), dayBefore + 1);
    EXPECT_EQ(world.log().count(LogLevel::Error), 0);
    // The count above says how many errors there were; this loop adds their texts to the failure
    // output.
    for (const auto& e : world.log().entries())
        if (e.level == LogLevel::Error) ADD_FAILURE() << e.text;
}

TEST_F(GameTour, ALevelOnTheCommandLineStartsItsRun) {
    game::enterFirstScene(app(), "Level1");
    ASSERT_TRUE(world.runUntil([&] { return scene() == "Level1"; }, 60));
    // Instance is tested first because the scene can be active before its interface exists.
    ASSERT_TRUE(world.runUntil(
        [&] { return GatheringSceneUI::Instance && GatheringSceneUI::Instance->isCountdownRunning; }, 120));
    EXPECT_EQ(world.log().count(LogLevel::Error), 0);
}

TEST_F(GameTour, TheRunsTryAgainAndUpgradeStillWork) {
    game::enterFirstScene(app(), "Level1");
    ASSERT_TRUE(world.runUntil(
        [&] { return GatheringSceneUI::Instance && GatheringSceneUI::Instance->isCountdownRunning; }, 200));
    // Ends the run early, so the payout can be tested without playing the field.
    GatheringSceneUI::Instance->SkipCountdown();
    ASSERT_TRUE(world.runUntil([&] { return GatheringSceneUI::Instance->paid(); }, 600));
    GatheringSceneUI::Instance->TryAgain();
    ASSERT_TRUE(world.runUntil(
        [&] {
            // The run just finished is still marked as paid, so asking for an unpaid one keeps the
            // old interface from satisfying the wait. The countdown then shows that the new run
            // has really started.
            return GatheringSceneUI::Instance && !GatheringSceneUI::Instance->paid() &&
                   GatheringSceneUI::Instance->isCountdownRunning;
        },
        200))
        << "a fresh run after the start screen only";
    GatheringSceneUI::Instance->LoadScene("HUBScene");
    ASSERT_TRUE(world.runUntil([&] { return scene() == "HUBScene"; }, 300));
    EXPECT_EQ(world.log().count(LogLevel::Error), 0);
}

}  // namespace
