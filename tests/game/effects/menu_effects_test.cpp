// The real main menu with its effects, headless: hovering Play grows it, sounds and sparkles;
// pressing it slides the ornaments away and loads the hub, which has the trail and the pulse.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/testing/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/effects/cursor_set.h"
#include "game/effects/hover_button_sound_manager.h"
#include "game/effects/menu_backdrop_drift_fx.h"
#include "game/effects/small_animators.h"
#include "game/effects/ui_button_sparkle_fx.h"
#include "game/effects/wandering_images.h"
#include "game/effects/wave_soft_color_text.h"
#include "game/player_data/player_data.h"
#include "tests/game/game_test_support.h"

using engine::Object;

namespace {

// Each test gets its own world, and the steps around it have an order. PlayerData is reached
// through static calls, so the world's store is bound to it before the menu starts, and it is
// unbound in TearDown. GoogleTest runs TearDown before it destroys the fixture, so the binding is
// gone before the world that owns the store.
class MenuEffects : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::get().setStderr(false);
        PlayerData::BindStore(&world.store());
        // A fatal failure here makes GoogleTest skip the test body, so the tests may take a
        // running menu for granted.
        ASSERT_TRUE(gametest::startAtMenu(world));
    }
    void TearDown() override {
        PlayerData::BindStore(nullptr);
        engine::Log::get().setStderr(true);
    }
    engine::App& app() { return world.app(); }
    Object* named(const std::string& name) { return gametest::named(app(), name); }
    engine::Vec2 centre(Object& o) { return o.getComponent<engine::RectTransform>()->screenRect().center(); }
    engine::testing::World world;
};

// The effects' tuning in menu.json is keyed by the components' field names, and each key lands.
TEST_F(MenuEffects, TheEffectsTuningKeysAreTheFieldsTheyReach) {
    // The expected values come from the same content folder the app uses, so retuning the menu
    // does not break this test; only a key that fails to reach its field does.
    std::ifstream in(app().contentDir() / "data" / "menu.json");
    const nlohmann::json fx = nlohmann::json::parse(in)["effects"];
    auto* cursor = app().findObjectOfType<CursorSet>();
    ASSERT_TRUE(cursor && cursor->defaultCursor);
    EXPECT_EQ(cursor->defaultCursor->name(), fx["cursor"]["defaultCursor"].get<std::string>());
    auto* grass = app().findObjectOfType<Scroller>();
    ASSERT_NE(grass, nullptr);
    EXPECT_FLOAT_EQ(grass->_x, fx["grass"]["_x"].get<float>());
    // Equality alone would also hold for two zeros, so the speed must be above zero as well.
    EXPECT_GT(grass->_x, 0.f);
    Object* play = named("Play");
    ASSERT_NE(play, nullptr);
    ASSERT_NE(play->getComponent<HoverButtonSoundManager>(), nullptr);
    EXPECT_FLOAT_EQ(play->getComponent<HoverButtonSoundManager>()->hoverScale, fx["hover"]["hoverScale"].get<float>());
}

TEST_F(MenuEffects, HoverGrowsSoundsAndSparklesThenPlaySlidesTheOrnamentsAndLoadsTheHub) {
    ASSERT_EQ(app().activeScene().name(), "MainMenu");
    auto* backdrop = app().findObjectOfType<MenuBackdropDriftFX>();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->alive().size(), 22u);
    EXPECT_NE(app().findObjectOfType<WaveSoftColorText>(), nullptr);
    EXPECT_NE(app().findObjectOfType<CursorSet>(), nullptr);

    Object* play = named("Play");
    Object* quit = named("Quit");
    ASSERT_TRUE(play && quit);
    auto* playDots = play->getComponent<UIButtonSparkleFX>();
    auto* quitDots = quit->getComponent<UIButtonSparkleFX>();
    ASSERT_TRUE(playDots && quitDots);
    EXPECT_TRUE(playDots->playing()) << "Play sparkles from the start";
    EXPECT_FALSE(playDots->alive().empty());
    EXPECT_FALSE(quitDots->playing());

    // Hover Quit: it sparkles while the pointer is on it.
    world.pointerMove(centre(*quit));
    // The move takes effect in the next step, where the pointer is found to be over the button.
    world.step();
    EXPECT_TRUE(quitDots->playing());
    auto* grow = play->getComponent<HoverButtonSoundManager>();
    ASSERT_NE(grow, nullptr);
    // Read while the pointer is still on Quit: the growth below is measured against this resting
    // scale, so 1 would become 1.08.
    const float rest = play->transform().localScale().x;
    world.pointerMove(centre(*play));
    world.step();
    EXPECT_FALSE(quitDots->playing()) << "leaving Quit stops its sparkles";
    ASSERT_NE(grow->audioSource.get(), nullptr);
    EXPECT_TRUE(grow->audioSource->isPlaying()) << "the hover sound";
    // Gives the growth time to finish, since the check after it expects the full 1.08 and not a
    // value on the way.
    world.run(0.2f);
    EXPECT_NEAR(play->transform().localScale().x, rest * 1.08f, 1e-4f);

    Object* leaf = named("LeafLeft");
    ASSERT_NE(leaf, nullptr);
    // The start position is taken before the press, because the slide begins with it.
    const float leafX = leaf->getComponent<engine::RectTransform>()->anchoredPosition().x;
    // Press and release fall in different steps, with the pointer still on Play from the hover
    // above.
    world.pointerDown();
    world.step();
    world.pointerUp();
    world.step(6);
    EXPECT_GT(leaf->getComponent<engine::RectTransform>()->anchoredPosition().x, leafX) << "sliding right";
    EXPECT_LT(leaf->getComponent<engine::Image>()->alpha(), 1.f) << "and fading";
    // The limit turns a hub that does not arrive into a failure instead of an endless loop. From
    // here on the menu's pointers are left alone, and the trail is looked up afresh in the new
    // scene.
    ASSERT_TRUE(world.runUntil([&] { return app().activeScene().name() == "HUBScene"; }, 600));
    world.run(1.f);
    auto* trail = app().findObjectOfType<CursorSet>();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->trailImages.size(), 5u);
    EXPECT_NE(app().findObjectOfType<SmoothScalePulse>(), nullptr) << "the hub's Play button breathes";
}

}  // namespace
