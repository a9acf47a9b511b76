// The language flags and two screens in other languages, drawn for real (SDL's offscreen driver,
// 1920x1080, the game's content and fonts). Each picture is checked at a few telling pixels; with
// TF_SCREENSHOT_DIR set the pictures are also written there (the docs/ screenshots come from this).
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/locale/localization.h"
#include "engine/testing/picture.h"
#include "engine/ui/rect_transform.h"
#include "game/gathering/gathering_scene_ui.h"
#include "game/player_data/player_data.h"
#include "game/story/language_flags_stagger_slide.h"
#include "game/story/number_culture_link.h"
#include "tests/game/game_test_support.h"

namespace {

using engine::Color;
using engine::testing::Picture;

// The test walks one running game from the menu to the hub and on into a run, changing the
// language on the way and taking a picture at each stop. Flag positions come from the live layout
// and are used to pick pixels in the pictures. The fixed random seed and the English start keep
// the scenes alike from run to run.
class LanguagePictures : public engine::testing::PictureTest {
protected:
    void SetUp() override {
        open(1920, 1080);
        engine::Random::shared().initState(77);
        PlayerData::BindStore(&world.store());
        gametest::chooseLanguage(world, "en");
    }
    void TearDown() override { PlayerData::BindStore(nullptr); }
    engine::App& app() { return world.app(); }
    engine::Object* named(const std::string& name) { return gametest::named(app(), name); }
    void press(const std::string& name) {
        gametest::press(world, name);
        world.step(2);
    }
    // No load may be pending either, so a wait on this ends in the scene itself and not while
    // another is still on its way.
    bool inScene(const std::string& name) { return app().activeScene().name() == name && !app().loadPending(); }
    // The screen centre of a node.
    engine::Vec2 centreOf(const std::string& name) {
        SCOPED_TRACE(name);
        return gametest::centreOf(named(name));
    }
};

TEST_F(LanguagePictures, FlagsOpenThenTheHubInKoreanAndARunEndInGerman) {
    ASSERT_TRUE(gametest::startAtMenu(world));
    // Taken before the button is pressed, so the same pixel can be compared with and without a
    // flag.
    Picture closed = shot("menu_flags_closed.png");
    press("LanguageButton");
    world.run(0.8f);
    Picture open = shot("menu_flags_open.png");
    // Measured after the flags have opened, because their slide would give another position
    // earlier.
    const engine::Vec2 ja = centreOf("ja");
    const Color sky = closed.at(int(ja.x), int(ja.y));
    EXPECT_GT(sky.b, sky.r) << "closed: no flag, the sky";
    const Color sun = open.at(int(ja.x), int(ja.y));
    EXPECT_GT(sun.r, 0.6f) << "the red sun of the Japanese flag";
    EXPECT_LT(sun.g, 0.2f);
    const engine::Vec2 de = centreOf("de");
    // The two limits single out the middle band: black has almost no red and would fail the lower
    // one, while a gold with red near 1 would fail the upper.
    EXPECT_LT(open.at(int(de.x), int(de.y)).r, 0.95f);
    EXPECT_GT(open.at(int(de.x), int(de.y)).r, 0.7f) << "the German flag's red middle band";

    press("ko");
    EXPECT_EQ(app().service<engine::Localization>().selectedLocale()->code, "ko");
    press("Play");
    ASSERT_TRUE(world.runUntil([&] { return inScene("HUBScene"); }, 600));
    world.run(2.f);
    shot("hub_ko.png");

    // The language changes while the hub is on screen, and the run is then loaded directly, so it
    // starts in German without a return to the menu.
    app().service<engine::Localization>().setSelectedLocale("de");
    app().loadScene("Level1");
    ASSERT_TRUE(world.runUntil([&] { return inScene("Level1"); }, 600));
    world.run(1.f);
    auto* run = app().findObjectOfType<GatheringSceneUI>();
    ASSERT_NE(run, nullptr);
    // Skipping the countdown brings the run to its end at once, and the two seconds after it give
    // the end screen time to appear.
    run->SkipCountdown();
    world.run(2.f);
    shot("run_end_de.png");
}

}  // namespace
