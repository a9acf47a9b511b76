// The skill tree drawn for real (SDL's offscreen driver) at three window shapes in three
// scripts: its first view, and a grown tree with a node's tooltip. With TF_SCREENSHOT_DIR set
// the pictures are kept there.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/app.h"
#include "engine/locale/localization.h"
#include "engine/testing/picture.h"
#include "engine/ui/rect_transform.h"
#include "game/hub/skill_tree_manager.h"
#include "game/player_data/player_data.h"
#include "tests/game/game_test_support.h"

using engine::Object;
using engine::testing::Picture;

namespace {

// The same six nodes are raised for the grown tree further down, so setting them to 0 first gives
// every language the same first view.
const char* const kGrown[] = {"woodcutter", "bushes", "regrowth", "wideSwing", "quickSwing", "longDay"};

struct Shape {
    int width, height;
};

// Each window shape runs the whole test once, with one booted game going through the three
// languages. Levels and gold are written to PlayerData, openTree reloads the hub so that it builds
// from them, and the resulting picture is sampled where the layout says a node's rim should be.
class SkillTreeShots : public engine::testing::PictureTest, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        // The window takes its size from the parameter before the game boots into it.
        open(GetParam().width, GetParam().height);
        PlayerData::BindStore(&world.store());
        gametest::onQuietDayThree(world);
        gametest::laterStart(world);
        gametest::bootGame(world.app());
    }
    void TearDown() override { gametest::leaveGame(); }
    Object* find(const std::string& name) { return gametest::anyNamed(world.app(), name); }
    // Part of the picture's file name, as in "skilltree_first_1280x720_en.png", so that the shapes
    // do not overwrite each other's pictures.
    std::string size() const { return std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height); }

    void openTree(const char* language) {
        world.app().service<engine::Localization>().setSelectedLocale(language);
        world.load("HUBScene");
        world.run(1.f);
        world.click(gametest::centreOf(find("SkillTreeButton")));
        world.run(0.3f);
        ASSERT_TRUE(find("SkillCanvas")->activeSelf());
    }
    // The node's wooden rim is drawn where the layout puts it, brighter than the dark backdrop.
    static void rimDrawn(const Picture& pic, Object* node) {
        ASSERT_NE(node, nullptr);
        const engine::Rect frame = engine::rectTransformOf(*node).screenRect();
        // The sample lies a tenth of the width in from the left edge, at half height: a frame at
        // 100, 200 measuring 80 by 60 is read at 108, 230.
        const engine::Color rim =
            pic.at(static_cast<int>(frame.x + frame.width * 0.1f), static_cast<int>(frame.y + frame.height * 0.5f));
        // The sum of three channels must pass 0.9, an average of 0.3 each: 0.5 + 0.3 + 0.15 = 0.95
        // is bright enough.
        EXPECT_GT(rim.r + rim.g + rim.b, 0.9f) << node->name();
    }
};

TEST_P(SkillTreeShots, FirstViewAndAGrownTreeWithItsTooltip) {
    for (const char* code : {"en", "ru", "ja"}) {
        SCOPED_TRACE(code);
        PlayerData::InitializeDefaults();
        for (const char* id : kGrown) PlayerData::SetSkillLevel(id, 0);
        PlayerData::Set(PlayerStat::Gold, 12);
        openTree(code);
        const Picture first = shot("skilltree_first_" + size() + "_" + code + ".png");
        ASSERT_EQ(first.width, GetParam().width);
        for (const char* root : {"woodcutter", "wideSwing"}) rimDrawn(first, find(root));

        // The first entry is written out as a std::pair because the list's element type is deduced
        // from it; the bare braces after it could not supply one.
        for (auto [id, level] : {std::pair{"woodcutter", 5},
                                 {"bushes", 2},
                                 {"regrowth", 1},
                                 {"wideSwing", 3},
                                 {"quickSwing", 1},
                                 {"longDay", 1}})
            PlayerData::SetSkillLevel(id, level);
        PlayerData::Set(PlayerStat::Gold, 140);
        // The hub is loaded a second time, so the tree is built from the new levels and gold.
        openTree(code);
        world.pointerMove(gametest::centreOf(find("quickSwing")));
        world.run(0.4f);
        ASSERT_TRUE(find("InfoPanel")->activeInHierarchy());
        const Picture grown = shot("skilltree_tooltip_" + size() + "_" + code + ".png");
        // luckyStrike and bigPayday are given no level here, yet their rims must be drawn in the
        // grown tree as well.
        for (const char* node : {"woodcutter", "regrowth", "luckyStrike", "bigPayday"}) rimDrawn(grown, find(node));
    }
}

// The lambda names each instance by its size, such as "1280x720", so a failure tells which shape
// it came from.
INSTANTIATE_TEST_SUITE_P(Shapes, SkillTreeShots,
                         ::testing::Values(Shape{1024, 768}, Shape{1280, 720}, Shape{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
