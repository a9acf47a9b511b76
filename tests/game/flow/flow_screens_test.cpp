// The flow's screens drawn for real (SDL's offscreen driver, 1920x1080, the game's content): the
// main menu, the loading panel holding for a run and for the skill tree, and the hub's Escape
// panel. Each picture is checked at a few telling pixels; with TF_SCREENSHOT_DIR set the pictures
// are also written there (the docs/ screenshots come from this).
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/testing/picture.h"
#include "game/flow/loading_screen_controller.h"
#include "game/player_data/player_data.h"
#include "tests/game/game_test_support.h"

namespace {

using engine::Color;
using engine::testing::Picture;

class FlowScreens : public engine::testing::PictureTest {
protected:
    void SetUp() override {
        open(1920, 1080);
        engine::Random::shared().initState(77);
        PlayerData::BindStore(&world.store());
        gametest::laterStart(world);
        gametest::bootGame(world.app());
    }
    void TearDown() override { PlayerData::BindStore(nullptr); }
    static bool near(Color a, Color b, float tolerance = 6.f / 255.f) {
        return engine::testing::nearColour(a, b, tolerance);
    }
};

TEST_F(FlowScreens, TheMenuTheLoadingPanelAndTheEscapePanelAsDrawn) {
    PlayerData::Set(PlayerStat::VNIndex, 3);  // past the opening dialogue, which keeps Escape shut
    ASSERT_TRUE(gametest::enterMenu(world));
    Picture menu = shot("main_menu.png");
    ASSERT_EQ(menu.width, 1920);
    const Color sky = menu.at(1860, 900);
    EXPECT_GT(sky.b, sky.r) << "the sky, not the leaf curtain, in the top corner";
    const Color play = menu.at(1170, 560);
    EXPECT_GT(play.g, play.r) << "the green Play button in the middle";
    EXPECT_GT(play.g, play.b);

    // A run's load, holding: the wave and the axe loop run on the wheat-tinted panel.
    LoadingScreenController& ls = *LoadingScreenController::Instance;
    ls.LoadSceneWithTransition("Level1");
    ASSERT_TRUE(world.runUntil([&] { return ls.axeLoopRunning() && ls.waveRunning(); }, 200));
    world.run(0.3f);
    Picture gathering = shot("loading_gathering.png");
    const Color wheat = ls.normalColor;
    EXPECT_TRUE(near(gathering.at(300, 540), wheat)) << "the tinted panel covers the screen";
    EXPECT_TRUE(near(gathering.at(1600, 300), wheat));
    ASSERT_TRUE(world.runUntil([&] { return !ls.isLoading(); }, 300));

    // The way back to the hub with the skill tree: its own tint and picture.
    world.run(1.f);
    ls.openAbilityPanelAfterHub = true;
    ls.LoadSceneWithTransition("HUBScene");
    ASSERT_TRUE(world.runUntil(
        [&] { return ls.AbilityImages[0]->activeSelf() && ls.AbilityImages[0]->transform().localScale().x >= 1.f; },
        300));
    world.run(0.2f);
    Picture skills = shot("loading_skills.png");
    EXPECT_TRUE(near(skills.at(300, 540), ls.AbiltyColor));
    EXPECT_FALSE(near(skills.at(960, 496), ls.AbiltyColor)) << "the skill-tree picture's top node";
    ASSERT_TRUE(world.runUntil([&] { return !ls.isLoading(); }, 300));

    // The hub's Escape panel over the farm.
    world.run(0.5f);
    world.key(engine::Key::Escape);
    world.run(0.2f);
    Picture escape = shot("escape_panel.png");
    const Color face = escape.at(700, 540);
    EXPECT_TRUE(near(face, Color::rgb8(0xfb, 0xeb, 0xc6), 12.f / 255.f)) << "the panel's cream face";
    const Color shaded = escape.at(100, 540);
    EXPECT_LT(shaded.r + shaded.g + shaded.b, 2.4f) << "the farm behind is shaded";
}

}  // namespace
