// Counts and list lengths in levels.json and gathering.json are held to the bounds their readers
// state: a value past one is clamped with one warning naming the file and the field, and the run
// builds as usual.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/testing/world.h"
#include "game/gathering/clover_skill_vfx.h"
#include "game/gathering/zq_spawn_manager.h"
#include "game/gathering/zq_tree_chop_controller.h"
#include "game/player_data/player_data.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/gathering_levels.h"

namespace {

using nlohmann::json;

// The game's content with `file` edited, in the world's own folder.
class ContentCounts : public ::testing::Test {
protected:
    // With only the recursive option, the copy fails on a file that already exists, so this needs
    // a world whose folder holds no content yet. The app reads the copy only once edit() has
    // pointed it there.
    void SetUp() override {
        engine::Log::get().setStderr(false);
        PlayerData::BindStore(&world_->store());
        dir_ = world_->dataDir() / "content";
        std::filesystem::copy(world_->app().contentDir(), dir_, std::filesystem::copy_options::recursive);
    }
    // The tests also call this by hand between cases. It leaves world_ null, so a new world must
    // be made before SetUp, which dereferences it.
    void TearDown() override {
        world_.reset();
        PlayerData::BindStore(nullptr);
        engine::Log::get().setStderr(true);
    }
    // Reads and writes the copy, so a second edit of one file builds on the first. The output
    // stream is a temporary that closes at the end of its statement, so the file is complete
    // before the app is pointed at the folder.
    void edit(const std::string& file, const std::function<void(json&)>& change) {
        json doc = json::parse(std::ifstream(dir_ / "data" / file));
        change(doc);
        std::ofstream(dir_ / "data" / file) << doc.dump();
        world_->app().setContentDir(dir_);
    }
    bool warned(const std::string& text) { return world_->log().contains(engine::LogLevel::Warning, text); }

    std::unique_ptr<engine::testing::World> world_ = std::make_unique<engine::testing::World>();
    std::filesystem::path dir_;
};

TEST_F(ContentCounts, TreeTypesOfALevelStopAtTheirBound) {
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        const char* warning;
    };
    const Case cases[] = {
        {"a set repeated inside itself",
         [](json& d) {
             json& set = d["typeSets"]["animalChests"];
             // A copy, because push_back can reallocate the array and leave a reference to its
             // first element dangling. The set starts with 5 entries, hence 100005 in the warning.
             const json one = set[0];
             for (int i = 0; i < 100000; ++i) set.push_back(one);
         },
         "levels.json.typeSets.animalChests: 100005 entries are more than 32"},
        {"a set named again and again",
         [](json& d) {
             json& trees = d["levels"][0]["trees"];
             // The braces build the object {"set": "animalChests"}. The list already has 3
             // entries, hence 100003.
             for (int i = 0; i < 100000; ++i) trees.push_back({{"set", "animalChests"}});
         },
         "levels.json.levels[0].trees: 100003 entries are more than 32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // gtest has already run SetUp once. A new world for each case brings unedited content and
        // its own log, so a warning from one case cannot satisfy the next.
        TearDown();
        world_ = std::make_unique<engine::testing::World>();
        SetUp();
        edit("levels.json", c.change);
        const game::GatheringLevelTable table = game::readGatheringLevels();
        ASSERT_FALSE(table.levels.empty());
        // The bound holds after sets are expanded: the first case leaves this level's own list at
        // 3 entries, yet it comes out at 32.
        EXPECT_EQ(table.levels[0].trees.size(), 32u);
        EXPECT_TRUE(warned(c.warning));
    }
}

TEST_F(ContentCounts, SpawnLimitsTriesLogsAndLeavesAreClamped) {
    struct Case {
        long long value;
        int spawnLimit, tries, logs, leaves;
        const char* warning;
    };
    // The first row is the largest 32-bit int and lands on the upper bounds. The second lands on
    // the lower ones, which are 0 for the spawn limit and the leaves but 1 for the tries and the
    // logs.
    const Case cases[] = {
        {2147483647, ZQ_SpawnManager::kMaxPoolCopies, 1000, 100, 500, "is more than"},
        {-7, 0, 1, 1, 0, "is less than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        TearDown();
        world_ = std::make_unique<engine::testing::World>();
        SetUp();
        edit("levels.json", [&](json& d) { d["levels"][0]["trees"][0]["maxSpawnLimit"] = c.value; });
        edit("gathering.json", [&](json& d) {
            d["world"]["maxTryPerSpawn"] = c.value;
            d["tree"]["maxVisualWood"] = c.value;
            d["cloverSkill"]["maxFallingAlive"] = c.value;
        });
        game::registerGameScenes(world_->app());
        world_->load("Level1");
        world_->step();
        auto* spawner = world_->app().findObjectOfType<ZQ_SpawnManager>(true);
        ASSERT_NE(spawner, nullptr);
        ASSERT_FALSE(spawner->treeTypes.empty());
        EXPECT_EQ(spawner->treeTypes[0].maxSpawnLimit, c.spawnLimit);
        EXPECT_EQ(spawner->maxTryPerSpawn, c.tries);
        auto* chop = world_->app().findObjectOfType<ZQ_TreeChopController>(true);
        ASSERT_NE(chop, nullptr);
        EXPECT_EQ(chop->maxVisualWood, c.logs);
        auto* clover = world_->app().findObjectOfType<CloverSkillVFX>(true);
        ASSERT_NE(clover, nullptr);
        EXPECT_EQ(clover->maxFallingAlive, c.leaves);
        // The warning quotes the value from the file, not the clamped one, as in
        // "gathering.json.world.maxTryPerSpawn: -7 is less than".
        for (const char* field : {"levels.json.levels[0].trees[0].maxSpawnLimit", "gathering.json.world.maxTryPerSpawn",
                                  "gathering.json.tree.maxVisualWood", "gathering.json.cloverSkill.maxFallingAlive"})
            EXPECT_TRUE(warned(std::string(field) + ": " + std::to_string(c.value) + " " + c.warning)) << field;
    }
}

}  // namespace
