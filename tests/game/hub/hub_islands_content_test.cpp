// Bad values in the hub's travel and upgrade sections: each is logged with its file and field,
// the hub builds around it, and nothing of a bad row can write a statistic.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/app.h"
#include "engine/testing/world.h"
#include "game/hub/zq_animal_upgrade_manager.h"
#include "game/hub/zq_axe_upgrade_manager.h"
#include "game/hub/zq_progress_manager.h"
#include "game/player_data/player_data.h"
#include "game/scenes/game_scenes.h"

namespace {

// Edits the hub's JSON table, enters the hub and checks both the warnings and the objects built
// from what was left. SetUp() works on a copy of the content, hub holds the parsed table, and
// enter() writes it out and loads the scene, so a test makes its edits first. Statistics that the
// hub should see while it is built are set before enter() too. buySheep() calls enter() itself,
// then buys through the farm's own button method, so that the chest numbers come from the game's
// code.
class HubIslandsContent : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::get().setStderr(false);
        PlayerData::BindStore(&world.store());
        // The game's content with an edited hub.json.
        dir = world.dataDir() / "content";
        std::filesystem::copy(world.app().contentDir(), dir, std::filesystem::copy_options::recursive);
        std::ifstream in(dir / "data" / "hub.json");
        hub = nlohmann::json::parse(in);
        game::registerGameScenes(world.app());
    }
    // The world is a member and outlives this method, so PlayerData is unbound from its store
    // before the store is gone.
    void TearDown() override {
        PlayerData::BindStore(nullptr);
        engine::Log::get().setStderr(true);
    }
    void enter() {
        std::ofstream(dir / "data" / "hub.json") << hub.dump(1);
        world.app().setContentDir(dir);
        world.load("HUBScene");
        world.step();
    }

    // Returns a reference into hub, so an assignment through it lands in the file that enter()
    // writes. For an unknown name the test is marked as failed and the whole table is returned,
    // only to have something valid to refer to.
    nlohmann::json& kind(const std::string& name) {
        for (nlohmann::json& k : hub["kinds"])
            if (k["kind"] == name) return k;
        ADD_FAILURE() << "no kind " << name;
        return hub;
    }
    // Enters the hub with the edited table and buys `count` sheep.
    void buySheep(int count) {
        enter();
        auto* farm = world.app().findObjectOfType<ZQ_ProgressManager>(true);
        // A failed ASSERT leaves only this method; the calling test carries on with its own
        // checks.
        ASSERT_NE(farm, nullptr);
        // Set after the hub is built and large enough that the price does not limit the purchases.
        PlayerData::Set(PlayerStat::Gold, 1e9);
        for (int i = 0; i < count; ++i) farm->SpawnSheepButton();
    }

    engine::testing::World world;
    std::filesystem::path dir;
    nlohmann::json hub;
};

TEST_F(HubIslandsContent, ARowWithoutAKnownStatisticIsLeftOutAndAnOversizedAxePriceIsCapped) {
    hub["animalUpgrades"][0]["rows"][1]["stat"] = "Goldd";
    // More than an int can hold (2147483647), so the price is capped there.
    hub["axeUpgrades"]["nextAxeCosts"][1] = 5e9;
    PlayerData::Set(PlayerStat::ChickenLockButton, 1);
    enter();
    EXPECT_TRUE(world.log().contains(engine::LogLevel::Warning,
                                     "hub.json.animalUpgrades[0].rows[1].stat: no statistic is called \"Goldd\""));
    EXPECT_TRUE(world.log().contains(engine::LogLevel::Warning, "hub.json.axeUpgrades.nextAxeCosts"));

    auto* farm = world.app().findObjectOfType<ZQ_AnimalUpgradeManager>(true);
    ASSERT_NE(farm, nullptr);
    const auto& rows = farm->animalUpgradeGroups[0].entries[0].stats;
    // Row 1 of four was dropped, so the former row 2 now stands at index 1. The buttons must
    // shrink with the rows, as the two lists belong together.
    ASSERT_EQ(rows.size(), 3u);  // the other three rows, in order
    EXPECT_EQ(rows[0].stat, PlayerStat::ChickenProgressBarDuration);
    EXPECT_EQ(rows[1].stat, PlayerStat::ChickenHoldButtonTimer);
    EXPECT_EQ(farm->animalUpgradeGroups[0].entries[0].buttons.size(), 3u);

    auto* axe = world.app().findObjectOfType<ZQ_AxeUpgradeManager>(true);
    ASSERT_NE(axe, nullptr);
    // Three prices for four axes: one for each step to the next axe.
    ASSERT_EQ(axe->axeIndexUpgradeCosts.size(), 3u);
    EXPECT_EQ(axe->axeIndexUpgradeCosts[1], std::numeric_limits<int>::max());
    EXPECT_EQ(axe->axeSprites.size(), 4u);  // the trees' four axes
}

TEST_F(HubIslandsContent, WithoutItsSectionsTheHubStillBuildsWithoutTravel) {
    for (const char* section :
         {"islandArrows", "islandLock", "barUpgrade", "axeButton", "upgradePanel", "animalUpgrades", "axeUpgrades"})
        hub.erase(section);
    enter();
    EXPECT_EQ(world.app().activeScene().name(), "HUBScene");
    EXPECT_NE(world.app().find("Islands"), nullptr);  // the navigation still opens the right set
    EXPECT_EQ(world.app().find("AxeUpgradeButton"), nullptr);
    // Lets the hub run for a second, so that code working frame by frame also has to cope without
    // the sections.
    world.run(1.f);
}

TEST_F(HubIslandsContent, AKindsChestMultipliersAreItsOwnTuning) {
    kind("Sheep")["chestMultipliers"] = {2, 4, 8};
    buySheep(5);
    EXPECT_EQ(PlayerData::Get(PlayerStat::SheepCount), 5);
    // Five sheep reach the second multiplier: 5 * 4 = 20 eggs, where the first would give 10.
    EXPECT_EQ(PlayerData::Get(PlayerStat::SheepChestEggCount), 5 * 4);
    EXPECT_FALSE(world.log().contains(engine::LogLevel::Warning, "chestMultipliers"));
}

TEST_F(HubIslandsContent, AChestTableOfTheWrongLengthIsLoggedAndTheDefaultStands) {
    // One number short. The table is refused as a whole, so the 2 given here is not used.
    kind("Sheep")["chestMultipliers"] = {2, 4};
    buySheep(1);
    EXPECT_TRUE(world.log().contains(engine::LogLevel::Warning,
                                     "hub.json.kinds[1].chestMultipliers: expected 3 numbers, found 2"));
    // With one sheep the chest holds 1 times the first default multiplier, read from a
    // default-built ProgressBarData so that the test follows a change of the default.
    EXPECT_EQ(PlayerData::Get(PlayerStat::SheepChestEggCount),
              ZQ_ProgressManager::ProgressBarData{}.chestMultipliers[0]);
}

}  // namespace
