// The skill tree drawn for real (SDL's offscreen driver): over the hub, every node look, the
// tooltip, and zoomed and panned at 1280x720. With TF_WRITE_DOCS=1 the pictures go to docs/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/app.h"
#include "engine/testing/picture.h"
#include "engine/testing/world.h"
#include "engine/ui/rect_transform.h"
#include "game/hub/skill_info_panel.h"
#include "game/hub/skill_tree_manager.h"
#include "game/player_data/player_data.h"
#include "tests/game/game_test_support.h"

using engine::Object;
using engine::testing::Picture;

namespace {

class SkillTreePicture : public engine::testing::PictureTest {
protected:
    // Each test opens its own window size.
    void start(int width, int height) {
        open(width, height);
        PlayerData::BindStore(&world.store());
        gametest::onDayThree();
        gametest::bootGame(world.app());
    }
    void TearDown() override { gametest::leaveGame(); }

    // A tree part-way through: maxed, part-bought, affordable, unaffordable and hidden nodes,
    // with the statistics its purchases made.
    static void savedTree() {
        PlayerData::InitializeDefaults();
        PlayerData::Set(PlayerStat::Gold, 90);
        for (auto [id, level] : {std::pair{"woodcutter", 5},
                                 {"bushes", 3},
                                 {"extraWood", 2},
                                 {"goldenBark", 4},
                                 {"orchard", 1},
                                 {"regrowth", 1},
                                 {"fastRegrowth", 2},
                                 {"wideSwing", 2},
                                 {"longDay", 5}})
            PlayerData::SetSkillLevel(id, level);
        for (auto [stat, value] : {std::pair{PlayerStat::Tree, 10.0},
                                   {PlayerStat::TreeBush, 6.0},
                                   {PlayerStat::ExtraTreeWoodChance, 20.0},
                                   {PlayerStat::TreeGoldMultiplier, 3.0},
                                   {PlayerStat::AppleTree, 5.0},
                                   {PlayerStat::Respawn, 1.0},
                                   {PlayerStat::TreeInstantRespawnChance, 10.0},
                                   {PlayerStat::MouseHitRadius, 0.6},
                                   {PlayerStat::RunTime, 20.0}})
            PlayerData::Set(stat, value);
    }

    Object* find(const std::string& name) { return gametest::anyNamed(world.app(), name); }
    engine::Vec2 centreOf(const std::string& name) {
        SCOPED_TRACE(name);
        return gametest::centreOf(find(name));
    }
    std::string picturePath(const std::string& file) {
        if (const char* docs = std::getenv("TF_WRITE_DOCS"); docs && std::string(docs) == "1")
            return (std::filesystem::path(TF_SOURCE_CONTENT).parent_path() / "docs" / file).string();
        return (world.dataDir() / file).string();
    }
    Picture shot(const std::string& file) { return shotAt(picturePath(file)); }
};

TEST_F(SkillTreePicture, TheTreeCoversTheHubWithEveryLookAndTheTooltip) {
    start(1920, 1080);
    savedTree();
    world.load("HUBScene");
    world.run(0.5f);
    world.click(centreOf("SkillTreeButton"));
    world.step();
    world.pointerMove(centreOf("bushes"));
    world.run(0.3f);
    ASSERT_TRUE(find("InfoPanel")->activeSelf());
    const Picture pic = shot("skill_tree.png");
    ASSERT_EQ(pic.width, 1920);
    // The hub's sky is gone behind the tree's dark backdrop, in the top band and between nodes.
    for (const engine::Vec2 p : {engine::Vec2{960, 1060}, engine::Vec2{1700, 150}}) {
        const engine::Color c = pic.at(static_cast<int>(p.x), static_cast<int>(p.y));
        EXPECT_LT(c.b, 0.35f) << p.x << "," << p.y;
        EXPECT_LT(c.r, 0.3f) << p.x << "," << p.y;
    }
    // A maxed node wears the golden frame: its rim, left of the centre.
    const engine::Vec2 maxed = centreOf("woodcutter");
    const engine::Color rim = pic.at(static_cast<int>(maxed.x - 34), static_cast<int>(maxed.y));
    EXPECT_GT(rim.r, 0.8f);
    EXPECT_GT(rim.g, 0.55f);
    EXPECT_LT(rim.b, 0.4f);
    // An affordable node's wooden rim is bright; an unaffordable one's is faded to a quarter.
    const engine::Vec2 affordable = centreOf("quickSwing"), faded = centreOf("bigPayday");
    EXPECT_GT(pic.at(static_cast<int>(affordable.x - 34), static_cast<int>(affordable.y)).r, 0.4f);
    EXPECT_LT(pic.at(static_cast<int>(faded.x - 34), static_cast<int>(faded.y)).r, 0.25f);
}

TEST_F(SkillTreePicture, ZoomedAndPannedAt720p) {
    start(1280, 720);
    savedTree();
    world.load("HUBScene");
    world.run(0.5f);
    world.click(centreOf("SkillTreeButton"));
    world.step();
    Object* content = find("Content");
    ASSERT_NE(content, nullptr);
    // Two wheel steps in over the woodcutter, then a drag towards the lower right.
    const engine::Vec2 at = centreOf("woodcutter");
    world.pointerMove(at);
    for (int i = 0; i < 4; ++i) {
        world.input().addScroll({0, 1});
        world.step();
    }
    EXPECT_NEAR(content->transform().localScale().x, 1.f, 1e-4f);
    const engine::Vec2 after = centreOf("woodcutter");
    EXPECT_NEAR(after.x, at.x, 1.5f) << "the node under the pointer stays under it";
    EXPECT_NEAR(after.y, at.y, 1.5f);
    world.pointerMove({640, 360});
    world.pointerDown();
    world.step();
    for (int i = 1; i <= 12; ++i) {
        world.pointerMove({640.f + 20.f * static_cast<float>(i), 360.f - 8.f * static_cast<float>(i)});
        world.step();
    }
    world.pointerUp();
    world.run(0.5f);
    world.pointerMove(centreOf("quickSwing"));
    world.run(0.3f);
    const Picture pic = shot("skill_tree_720p.png");
    EXPECT_EQ(pic.width, 1280);
    EXPECT_EQ(pic.height, 720);
}

}  // namespace
