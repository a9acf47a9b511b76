// The kind table of hub.json: a kind's chest multipliers are its own tuning there, and a table
// of the wrong length is logged and leaves the default.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/app.h"
#include "engine/testing/world.h"
#include "game/hub/zq_progress_manager.h"
#include "game/player_data/player_data.h"
#include "game/scenes/game_scenes.h"

namespace {

// Checks the chest multipliers of a kind from the JSON table through to the egg count in the
// statistics. The table is parsed from a copy of the content, changed through kind(), and written
// back by buySheep(), which then loads the hub and buys the animals. The multipliers must
// therefore be changed before buySheep() is called.
class HubKindsContent : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::get().setStderr(false);
        PlayerData::BindStore(&world.store());
        dir = world.dataDir() / "content";
        std::filesystem::copy(world.app().contentDir(), dir, std::filesystem::copy_options::recursive);
        std::ifstream in(dir / "data" / "hub.json");
        hub = nlohmann::json::parse(in);
        game::registerGameScenes(world.app());
    }
    void TearDown() override {
        PlayerData::BindStore(nullptr);
        engine::Log::get().setStderr(true);
    }
    // Gives back the entry itself, not a copy, so that changes reach hub. The fallback after a
    // failure is the whole table.
    nlohmann::json& kind(const std::string& name) {
        for (nlohmann::json& k : hub["kinds"])
            if (k["kind"] == name) return k;
        ADD_FAILURE() << "no kind " << name;
        return hub;
    }
    // Enters the hub with the edited table and buys `count` sheep.
    void buySheep(int count) {
        // Written and closed before the load below, which reads the table from this folder.
        std::ofstream(dir / "data" / "hub.json") << hub.dump(1);
        world.app().setContentDir(dir);
        world.load("HUBScene");
        world.step();
        auto* farm = world.app().findObjectOfType<ZQ_ProgressManager>(true);
        ASSERT_NE(farm, nullptr);
        // Enough gold that each of the calls below can pay for its sheep.
        PlayerData::Set(PlayerStat::Gold, 1e9);
        for (int i = 0; i < count; ++i) farm->SpawnSheepButton();
    }

    engine::testing::World world;
    std::filesystem::path dir;
    nlohmann::json hub;
};

TEST_F(HubKindsContent, AKindsChestMultipliersAreItsOwnTuning) {
    kind("Sheep")["chestMultipliers"] = {2, 4, 8};
    // Enough sheep to leave the first multiplier behind: the chest must hold 5 * 4, not 5 * 2.
    buySheep(5);
    EXPECT_EQ(PlayerData::Get(PlayerStat::SheepCount), 5);
    EXPECT_EQ(PlayerData::Get(PlayerStat::SheepChestEggCount), 5 * 4);
    EXPECT_FALSE(world.log().contains(engine::LogLevel::Warning, "chestMultipliers"));
}

TEST_F(HubKindsContent, AChestTableOfTheWrongLengthIsLoggedAndTheDefaultStands) {
    // Two entries where three are expected, so neither is taken.
    kind("Sheep")["chestMultipliers"] = {2, 4};
    buySheep(1);
    EXPECT_TRUE(world.log().contains(engine::LogLevel::Warning,
                                     "hub.json.kinds[1].chestMultipliers: expected 3 numbers, found 2"));
    // One sheep, so the chest count equals the first default multiplier itself.
    EXPECT_EQ(PlayerData::Get(PlayerStat::SheepChestEggCount),
              ZQ_ProgressManager::ProgressBarData{}.chestMultipliers[0]);
}

}  // namespace
