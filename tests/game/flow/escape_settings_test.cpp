// Escape in the real game with the settings window open: it steps back out of the window on top
// (an open size list, then the window, saved as its close button saves) before the Escape panel.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/random.h"
#include "engine/store/settings_store.h"
#include "engine/testing/world.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/flow/modal_blocker.h"
#include "game/flow/settings_window.h"
#include "game/flow/zq_main_menu_manager.h"
#include "game/player_data/player_data.h"
#include "game/scenes/flow_canvases.h"
#include "tests/game/game_test_support.h"

using engine::Object;

namespace {

class EscapeOverSettings : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::get().setStderr(false);
        engine::Random::shared().initState(7);
        PlayerData::BindStore(&world.store());
        gametest::onQuietDayThree(world);
        gametest::bootGame(app());
    }
    void TearDown() override {
        PlayerData::BindStore(nullptr);
        engine::Log::get().setStderr(true);
    }
    engine::App& app() { return world.app(); }

    // `path` below the first active object called `root`.
    Object* node(const std::string& root, const std::string& path) { return gametest::node(app(), root, path); }
    void press(const std::string& root, const std::string& path) { gametest::press(world, root, path); }
    bool shown(const std::string& root) { return gametest::named(app(), root) != nullptr; }
    ZQ_MainMenuManager& menu() {
        auto* m = app().findObjectOfType<ZQ_MainMenuManager>();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    bool blockerShown(const std::string& root) {
        Object* o = gametest::named(app(), root);
        auto* modal = o ? o->getComponent<ModalBlocker>() : nullptr;
        return modal && modal->blocker() && modal->blocker()->activeInHierarchy();
    }
    float musicOnDisk() {
        engine::SettingsStore onDisk;  // what a kill right now would leave
        onDisk.open(world.dataDir() / "settings.json");
        return static_cast<float>(onDisk.getFloat("MusicVolume", -1.0));
    }

    engine::testing::World world;
};

TEST_F(EscapeOverSettings, InTheHubEscapeClosesSettingsAndSavesThenTogglesThePanel) {
    world.load("HUBScene");
    world.run(1.f);
    world.key(engine::Key::Escape);
    ASSERT_TRUE(shown("EscPanel"));
    press("EscPanel", "Panel/Settings");
    ASSERT_TRUE(shown("SettingsWindow"));

    // A quarter along the music slider, as a player drags it; nothing is saved yet.
    Object* handleArea = node("SettingsWindow", "Panel/Music/Slider/HandleArea");
    ASSERT_NE(handleArea, nullptr);
    const engine::Rect track = engine::rectTransformOf(*handleArea).screenRect();
    world.click({track.xMin() + track.width * 0.25f, track.center().y});
    ASSERT_NEAR(node("SettingsWindow", "Panel/Music/Slider")->getComponent<engine::Slider>()->value(), 0.25f, 0.01f);
    EXPECT_NE(musicOnDisk(), 0.25f);

    world.key(engine::Key::Escape);
    EXPECT_FALSE(shown("SettingsWindow"));
    EXPECT_NEAR(musicOnDisk(), 0.25f, 0.01f) << "saved as the close button saves";
    EXPECT_TRUE(shown("EscPanel")) << "back on the panel the settings were opened from";
    EXPECT_TRUE(menu().isPanelOpen());
    EXPECT_TRUE(blockerShown("EscPanel")) << "the panel is still modal";

    world.key(engine::Key::Escape);
    EXPECT_FALSE(shown("EscPanel"));
    EXPECT_FALSE(menu().isPanelOpen());
    world.key(engine::Key::Escape);
    EXPECT_TRUE(shown("EscPanel")) << "and opens again";

    // The panel works on after the window came and went by Escape.
    press("EscPanel", "Panel/Resume");
    EXPECT_FALSE(shown("EscPanel"));
    EXPECT_EQ(world.log().count(engine::LogLevel::Error), 0);
}

TEST_F(EscapeOverSettings, AnOpenSizeListShutsBeforeTheWindow) {
    world.load("HUBScene");
    world.run(1.f);
    world.key(engine::Key::Escape);
    press("EscPanel", "Panel/Settings");
    press("SettingsWindow", "Panel/ScreenSize/Dropdown");
    auto* list = node("SettingsWindow", "Panel/ScreenSize/Dropdown")->getComponent<engine::Dropdown>();
    ASSERT_TRUE(list->isExpanded());

    world.key(engine::Key::Escape);
    EXPECT_FALSE(list->isExpanded());
    EXPECT_TRUE(shown("SettingsWindow"));
    world.key(engine::Key::Escape);
    EXPECT_FALSE(shown("SettingsWindow"));
    EXPECT_TRUE(shown("EscPanel"));
}

TEST_F(EscapeOverSettings, InTheMenuAModalWindowKeepsThePanelShut) {
    game::enterFirstScene(app(), "MainMenu");
    world.run(1.f);
    // The first start asks for a screen size: Escape leaves that question on screen alone.
    ASSERT_TRUE(shown("FirstStartPanel"));
    world.key(engine::Key::Escape);
    EXPECT_FALSE(shown("EscPanel"));
    EXPECT_FALSE(menu().isPanelOpen());
    EXPECT_TRUE(shown("FirstStartPanel"));
    press("FirstStartPanel", "Panel/OK");

    // The menu's own Settings button: Escape closes the window, and only the next one opens the panel.
    press("Menu", "Settings");
    ASSERT_TRUE(shown("SettingsWindow"));
    world.key(engine::Key::Escape);
    EXPECT_FALSE(shown("SettingsWindow"));
    EXPECT_FALSE(shown("EscPanel"));
    world.key(engine::Key::Escape);
    EXPECT_TRUE(shown("EscPanel"));
    EXPECT_EQ(world.log().count(engine::LogLevel::Error), 0);
}

}  // namespace
