// The real main menu and the hub's Escape panel, built from content: what each button does.
#include "game/scenes/menu_scene.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/testing/world.h"
#include "engine/ui/input_field.h"
#include "game/flow/modal_blocker.h"
#include "game/flow/open_link.h"
#include "game/flow/zq_main_menu_manager.h"
#include "game/player_data/player_data.h"
#include "tests/game/game_test_support.h"

using engine::LogLevel;
using engine::Object;

namespace {

// Starts the real main menu in a world of its own. start() must come first in a test, as nothing
// is loaded before it. Log output, the bound store and developer mode are shared by the whole
// process, so TearDown puts them back for later tests.
class MenuScene : public ::testing::Test {
protected:
    void start(bool dev) {
        engine::Log::get().setStderr(false);
        PlayerData::BindStore(&world.store());
        // Set before the menu is built, because the developer panel is made only in this mode.
        game::setDeveloperMode(dev);
        ASSERT_TRUE(gametest::startAtMenu(world));
    }
    void TearDown() override {
        game::setDeveloperMode(false);
        // The store belongs to the world, which dies with this fixture. PlayerData must let go of
        // it first.
        PlayerData::BindStore(nullptr);
        engine::Log::get().setStderr(true);
    }
    engine::App& app() { return world.app(); }
    Object* named(const std::string& name) { return gametest::named(app(), name); }
    void press(const std::string& name) { gametest::press(world, name); }
    engine::testing::World world;
};

TEST_F(MenuScene, TheLinksOpenTheirAddressesAndQuitQuits) {
    start(false);
    std::vector<std::string> opened;
    // The real launcher is replaced on every link, so that no browser opens and the addresses can
    // be compared.
    for (OpenURLButton* link : app().findObjectsOfType<OpenURLButton>())
        link->launcher = [&opened](const std::string& url) {
            opened.push_back(url);
            return true;
        };
    engine::AudioSource* sfx = named("Canvas")->getComponent<engine::AudioSource>();
    ASSERT_NE(sfx, nullptr);
    EXPECT_EQ(sfx->outputGroup(), engine::AudioGroup::SFX);
    // Silent beforehand, so the sound found after the press must come from that press.
    EXPECT_FALSE(sfx->isPlaying());
    press("Website");
    EXPECT_TRUE(sfx->isPlaying()) << "hover and click";
    press("Privacy");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://timberfarm.example/", "https://timberfarm.example/privacy"}));
    EXPECT_EQ(named("Developer"), nullptr) << "no developer panel without --dev";
    press("Quit");
    EXPECT_TRUE(app().quitRequested());
}

TEST_F(MenuScene, EscapeOpensAModalPanelThatResumeCloses) {
    start(false);
    world.key(engine::Key::Escape);
    Object* esc = named("EscPanel");
    ASSERT_NE(esc, nullptr);
    ModalBlocker* modal = esc->getComponent<ModalBlocker>();
    ASSERT_NE(modal, nullptr);
    ASSERT_NE(modal->blocker(), nullptr);
    EXPECT_TRUE(modal->blocker()->activeSelf());
    int opened = 0;
    // Counts the call and reports success, as the result is above 0 from the first call on.
    for (OpenURLButton* link : app().findObjectsOfType<OpenURLButton>())
        link->launcher = [&opened](const std::string&) { return ++opened > 0; };
    press("Website");  // beside the panel: the blocker takes it
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(esc->activeSelf());
    press("Resume");
    EXPECT_FALSE(esc->activeSelf());
    EXPECT_FALSE(modal->blocker()->activeSelf());
}

TEST_F(MenuScene, TheDeveloperPanelChangesGoldAndResetsWithThePopup) {
    start(true);
    ASSERT_NE(named("Developer"), nullptr);
    PlayerData::Set(PlayerStat::Gold, 500);
    // The button adds 1000. Taking 1000 twice from 1500 then ends at -500, so the balance isn't
    // held at zero.
    press("AddGold");
    EXPECT_DOUBLE_EQ(PlayerData::Get(PlayerStat::Gold), 1500);
    press("TakeGold");
    press("TakeGold");
    EXPECT_DOUBLE_EQ(PlayerData::Get(PlayerStat::Gold), -500);

    auto* field = named("CheatField")->getComponent<engine::InputField>();
    ASSERT_NE(field, nullptr);
    field->setText("42000");
    // Submitting is raised by hand. The entered value replaces the balance: added to -500 it would
    // give 41500.
    field->onSubmit.raise(field->text());
    EXPECT_DOUBLE_EQ(PlayerData::Get(PlayerStat::Gold), 42000) << "the cheat field sets the balance";

    press("ResetSave");
    EXPECT_NE(named("DataDeleted"), nullptr) << "the popup shows";
    EXPECT_DOUBLE_EQ(PlayerData::Get(PlayerStat::Gold), 0.0);
    // Just over the 2 s that the popup stays up.
    world.run(2.1f);
    EXPECT_EQ(named("DataDeleted"), nullptr) << "and hides itself";
}

TEST_F(MenuScene, TheHubsMenuButtonOpensItsEscapePanel) {
    start(false);
    PlayerData::Set(PlayerStat::VNIndex, 3);  // past the opening dialogue, which keeps Escape shut
    press("Play");
    ASSERT_TRUE(world.runUntil([&] { return app().activeScene().name() == "HUBScene"; }, 300));
    world.run(1.f);
    press("MenuButton");
    Object* esc = named("EscPanel");
    ASSERT_NE(esc, nullptr);
    press("Resume");
    EXPECT_FALSE(esc->activeSelf());
    // Resume closed the panel, and a single Escape must open it again. That works only if Resume
    // also updated the menu's own record of the panel. Otherwise this press would merely close it
    // once more.
    world.key(engine::Key::Escape);
    EXPECT_TRUE(esc->activeSelf());
    press("Quit");
    EXPECT_TRUE(app().quitRequested());
    EXPECT_EQ(world.log().count(LogLevel::Error), 0);
}

}  // namespace
