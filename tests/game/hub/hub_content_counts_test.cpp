// Counts and list lengths in hub.json are held to the bounds their readers state: past one, the
// hub builds with the bound and one warning naming the file and the field, and plays on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/physics/collider_2d.h"
#include "engine/testing/world.h"
#include "game/hub/progress_bar_type.h"
#include "game/hub/zq_progress_manager.h"
#include "game/player_data/player_data.h"
#include "game/scenes/game_scenes.h"

namespace {

using nlohmann::json;

// Enters the hub with oversized numbers in hub.json and checks that what gets built stops at the
// bound. SetUp() copies the game's content into the world's data folder and parses the table into
// hub; a case changes that JSON in memory, and enter() writes it back and loads the scene. Edits
// made after enter() therefore have no effect. The table of cases pairs each change with a check
// of the built scene and, where one is expected, the text of the warning.
class HubContentCounts : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::get().setStderr(false);
        world_ = std::make_unique<engine::testing::World>();
        PlayerData::BindStore(&world_->store());
        dir_ = world_->dataDir() / "content";
        std::filesystem::copy(world_->app().contentDir(), dir_, std::filesystem::copy_options::recursive);
        hub = json::parse(std::ifstream(dir_ / "data" / "hub.json"));
    }
    // The world goes first, while PlayerData is still bound to its store, so that anything reading
    // or writing a statistic on the way out still finds it.
    void TearDown() override {
        world_.reset();
        PlayerData::BindStore(nullptr);
        engine::Log::get().setStderr(true);
    }
    void enter() {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the scene reads it.
        std::ofstream(dir_ / "data" / "hub.json") << hub.dump();
        world_->app().setContentDir(dir_);
        game::registerGameScenes(world_->app());
        world_->load("HUBScene");
        world_->step(3);
    }
    bool warned(const std::string& text) { return world_->log().contains(engine::LogLevel::Warning, text); }

public:  // for the checks of the table
    int count(const std::string& name) {
        int n = 0;
        // Objects already destroyed can still be in the scene's list and must not be counted.
        for (auto& o : world_->app().activeScene().objects())
            if (o->name() == name && !o->destroyed()) ++n;
        return n;
    }

    std::unique_ptr<engine::testing::World> world_;
    std::filesystem::path dir_;
    json hub;
};

TEST_F(HubContentCounts, WalkPointsCloudsAndPricesStopAtTheirBounds) {
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        std::function<void(HubContentCounts&)> check;
        // Null where no warning is looked for.
        const char* warning;
    };
    const Case cases[] = {
        {"walk points", [](json& h) { h["islands"]["walkPoints"] = 2147483647; },
         [](HubContentCounts& t) {
             auto* area = t.world_->app().find("IslandArea0");
             ASSERT_NE(area, nullptr);
             EXPECT_EQ(area->getComponent<engine::PolygonCollider2D>()->points.size(), 256u);
         },
         "hub.json.islands.walkPoints: 2147483647 is more than 256; using 256"},
        {"clouds",
         [](json& h) {
             // A copy, not a reference: push_back may move the array's elements, and a reference
             // to the first would dangle.
             const json cloud = h["clouds"][0];
             for (int i = 0; i < 10000; ++i) h["clouds"].push_back(cloud);
         },
         [](HubContentCounts& t) { EXPECT_EQ(t.count("Cloud"), 64); },
         "hub.json.clouds: 10004 entries are more than 64"},
        {"clouds of no length", [](json& h) { h["clouds"][0]["seconds"] = 1e-9; },
         [](HubContentCounts& t) { EXPECT_EQ(t.count("Cloud"), 4); }, nullptr},
        {"prices",
         [](json& h) {
             json& costs = h["kinds"][0]["bar"]["spawnCosts"];
             // Added to the 10 prices already in the table, hence the 1010 in the warning; the
             // clouds likewise go from 4 to 10004.
             for (int i = 0; i < 1000; ++i) costs.push_back(1);
         },
         [](HubContentCounts& t) {
             auto* farm = t.world_->app().findObjectOfType<ZQ_ProgressManager>(true);
             ASSERT_NE(farm, nullptr);
             EXPECT_EQ(farm->progressBars[0].spawnCosts.size(), static_cast<std::size_t>(kMaxAnimalsPerKind));
         },
         "SpawnCosts lists 1010 prices; only the first 100 are sold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is rebuilt by hand for each case, so that no edit or logged warning carries
        // over to the next one.
        TearDown();
        SetUp();
        c.change(hub);
        enter();
        EXPECT_EQ(world_->app().activeScene().name(), "HUBScene");
        c.check(*this);
        if (c.warning) {
            EXPECT_TRUE(warned(c.warning));
        }
    }
}

}  // namespace
