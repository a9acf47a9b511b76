// The skill tree as the real hub builds it: its manager's pass at hub load, and the info panel
// when the tree closes under the pointer.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/app.h"
#include "engine/core/random.h"
#include "engine/testing/world.h"
#include "game/hub/skill_tree_manager.h"
#include "game/player_data/player_data.h"
#include "game/scenes/content.h"
#include "game/story/vn_manager.h"
#include "tests/game/game_test_support.h"

using engine::Object;

namespace {

// Each test writes its player data first and then loads HUBScene, because the skill tree manager's
// first pass runs at that load and reads the saved levels and dialogue index. The tests then act
// only through clicks, pointer moves and activation, and read the result from the scene's objects
// and from PlayerData. The find helper has to reach inactive objects too, since SkillCanvas is
// looked up while it is still closed.
class SkillTreeInHub : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Random::shared().initState(5);
        PlayerData::BindStore(&world.store());
        gametest::onQuietDayThree(world);
        gametest::bootGame(world.app());
    }
    void TearDown() override { gametest::leaveGame(); }
    Object* find(const std::string& name) { return gametest::anyNamed(world.app(), name); }
    // Every node of the tree at its top level.
    static void everyNodeAtItsTop() {
        const nlohmann::json doc = game::content::loadData("skills.json");
        // A node's top level is the length of its increments list, so a node with five increments
        // is set to level 5. Reading the data file keeps the tree complete when nodes are added to
        // it.
        for (const auto& n : doc["nodes"])
            PlayerData::SetSkillLevel(n["id"].get<std::string>(), static_cast<int>(n["increments"].size()));
    }

    engine::testing::World world;
};

TEST_F(SkillTreeInHub, ALoadDuringTheClosingDialogueResumesItAtOnce) {
    everyNodeAtItsTop();
    // The index is saved before the load, as for a player who left in the middle of the closing
    // dialogue. With the tree complete as well, the first pass has to start that same node again.
    PlayerData::Set(PlayerStat::VNIndex, SkillTreeManager::kClosingNode);
    world.load("HUBScene");
    world.step();
    ASSERT_TRUE(SkillTreeManager::Instance) << "published at hub load";
    auto* vn = world.app().findObjectOfType<VNManager>();
    ASSERT_NE(vn, nullptr);
    EXPECT_TRUE(vn->isActive());
    EXPECT_EQ(vn->currentNodeIndex(), SkillTreeManager::kClosingNode);
    EXPECT_FALSE(find("SkillCanvas")->activeSelf());
    EXPECT_TRUE(SkillTreeManager::Instance->hasTriggered);
}

TEST_F(SkillTreeInHub, TheFirstPassAtHubLoadWritesBackALevelAboveTheTopAndKeepsTheTreeClosed) {
    // The top of this node is 5, so the saved 9 has to come back as 5 from the store itself, not
    // just be shown as 5.
    PlayerData::SetSkillLevel("woodcutter", 9);
    world.load("HUBScene");
    world.step();
    EXPECT_TRUE(SkillTreeManager::Instance);
    EXPECT_EQ(PlayerData::GetSkillLevel("woodcutter"), 5);
    Object* canvas = find("SkillCanvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_FALSE(canvas->activeSelf()) << "the tree waits for its button";
    auto* vn = world.app().findObjectOfType<VNManager>();
    ASSERT_NE(vn, nullptr);
    EXPECT_FALSE(vn->isActive()) << "an incomplete tree starts no dialogue";

    world.run(0.5f);
    world.click(gametest::centreOf(find("SkillTreeButton")));
    world.step();
    EXPECT_TRUE(canvas->activeSelf());
    EXPECT_TRUE(find("bushes")->activeSelf()) << "its requirement owns a level";
}

TEST_F(SkillTreeInHub, TheInfoPanelIsGoneWhenTheTreeClosesUnderThePointer) {
    PlayerData::Set(PlayerStat::Gold, 1000);
    world.load("HUBScene");
    world.run(0.5f);
    Object* canvas = find("SkillCanvas");
    ASSERT_NE(canvas, nullptr);
    // The button's position is taken once, while the tree is closed, and serves both to open it
    // and to open it again.
    const engine::Vec2 skills = gametest::centreOf(find("SkillTreeButton"));
    world.click(skills);
    world.step();
    ASSERT_TRUE(canvas->activeSelf());
    world.pointerMove(gametest::centreOf(find("woodcutter")));
    world.step(2);
    Object* panel = find("InfoPanel");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->activeInHierarchy()) << "the pointer is on the node";

    // Closed with the pointer still on the node, as the closing dialogue closes it.
    canvas->setActive(false);
    // This step runs with the canvas off and the pointer still over the node, so the closing is
    // handled before any pointer movement.
    world.step();
    // The pointer leaves only while the tree is hidden. A panel that relied on seeing the pointer
    // go would still be on when the canvas returns.
    world.pointerMove(skills);
    world.step();
    world.click(skills);
    world.step(2);
    ASSERT_TRUE(canvas->activeSelf());
    EXPECT_FALSE(panel->activeInHierarchy()) << "no node is under the pointer";
}

}  // namespace
