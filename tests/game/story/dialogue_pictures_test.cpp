// The dialogue drawn for real (SDL's offscreen driver, 1920x1080): the opening, the name panel,
// the choices, a Japanese line and the hub on day 2. The pictures go to $TF_STORY_PICTURES when
// it is set (docs/ keeps them), else to the test's data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/locale/localization.h"
#include "engine/platform/input.h"
#include "engine/testing/picture.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"
#include "game/player_data/player_data.h"
#include "game/story/vn_manager.h"
#include "tests/game/game_test_support.h"

namespace {

class DialoguePictures : public engine::testing::PictureTest {
protected:
    void SetUp() override {
        open(1920, 1080);
        PlayerData::BindStore(&world.store());
        gametest::bootGame(world.app());
        const char* dir = std::getenv("TF_STORY_PICTURES");
        folder = dir && *dir ? std::filesystem::path(dir) : world.dataDir();
    }
    void TearDown() override { PlayerData::BindStore(nullptr); }
    VNManager* vn() { return world.app().findObjectOfType<VNManager>(); }
    void clickUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 80 && !done(); ++i) {
            world.click({1500.f, 700.f});
            world.step(3);
        }
        ASSERT_TRUE(done());
    }
    // Writes the frame and returns the colour at a screen point (origin bottom-left).
    engine::Color shoot(const std::string& name, engine::Vec2 probe) {
        world.step();
        return shotAt(folder / name).at(probe);
    }
    std::filesystem::path folder;
};

bool cream(engine::Color c) { return c.r > 0.9f && c.g > 0.85f && c.b > 0.7f && c.b < 0.97f; }

TEST_F(DialoguePictures, TheStoryOnScreen) {
    world.load("HUBScene");
    ASSERT_TRUE(world.runUntil([&] { return vn() && vn()->isActive() && !vn()->isTyping(); }, 60 * 20));
    // The box's cream face under the line.
    EXPECT_TRUE(cream(shoot("dialogue_opening.png", {1500, 120})));

    clickUntil([&] { return vn()->askingForName(); });
    world.input().addText("Ada");
    world.run(0.5f);
    const engine::Color field = shoot("dialogue_name.png", {960, 690});
    EXPECT_GT(field.r + field.g + field.b, 2.7f) << "the white name field in the middle";

    world.key(engine::Key::Return);
    clickUntil([&] { return vn()->choiceContainer && vn()->choiceContainer->transform().childCount() > 0; });
    world.run(0.3f);
    const engine::Color choice = shoot("dialogue_choices.png", {700, 850});
    EXPECT_GT(choice.b, choice.g) << "a violet choice button";

    // The tour over the hub itself: the foreman of the mouse crew, no background.
    engine::Object* first = &vn()->choiceContainer->transform().child(0)->object();
    world.app().service<engine::UiService>().updateLayout();
    world.click(engine::rectTransformOf(*first).screenRect().center());
    world.step(2);
    ASSERT_EQ(vn()->currentNodeIndex(), 2);
    clickUntil([&] { return vn()->lineIndex() == 3 && !vn()->isTyping(); });
    EXPECT_FALSE(cream(shoot("dialogue_tour.png", {1500, 900}))) << "the hub shows behind the tour";

    world.app().service<engine::Localization>().setSelectedLocale("ja");
    PlayerData::Set(PlayerStat::VNIndex, 0);
    world.load("HUBScene");  // back in the opening: it plays again, now in Japanese
    ASSERT_TRUE(world.runUntil([&] { return vn() && vn()->isActive() && !vn()->isTyping(); }, 60 * 20));
    clickUntil([&] { return vn()->lineIndex() == 1 && !vn()->isTyping(); });
    EXPECT_NE(vn()->dialogueTextJA->text().find("農場"), std::string::npos) << vn()->dialogueTextJA->text();
    EXPECT_TRUE(cream(shoot("dialogue_ja.png", {1500, 120})));

    world.app().service<engine::Localization>().setSelectedLocale("en");
    PlayerData::Set(PlayerStat::VNIndex, 3);
    PlayerData::Set(PlayerStat::DayCount, 2);
    world.load("HUBScene");
    world.run(1.f);
    EXPECT_FALSE(vn()->isActive());
    EXPECT_FALSE(cream(shoot("hub_day2.png", {1500, 120}))) << "no dialogue box over the hub";
}

}  // namespace
