// The real hub, headless: travel between the islands, locks, upgrades and the farm producing on
// every island, played through the pointer as a player would.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/app.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/store/settings_store.h"
#include "engine/testing/world.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/gathering/gathering_scene_ui.h"
#include "game/gathering/zq_tree_chop_controller.h"
#include "game/hub/hub_scene_ui.h"
#include "game/hub/hub_updrade_panel.h"
#include "game/hub/offline_production_manager.h"
#include "game/hub/progress_bar_type.h"
#include "game/hub/zq_camera_manager.h"
#include "game/player_data/player_data.h"
#include "tests/game/game_test_support.h"

using engine::LogLevel;
using engine::Object;

namespace {

constexpr const char* kKinds[] = {"Chicken", "Sheep", "Goat", "Cow", "Pig"};  // island order
constexpr PlayerStat kProducts[] = {PlayerStat::EggCount, PlayerStat::WoolCount, PlayerStat::HornCount,
                                    PlayerStat::MilkCount, PlayerStat::FertilizerCount};
constexpr ProgressBarType kTypes[] = {ProgressBarType::Chicken, ProgressBarType::Sheep, ProgressBarType::Goat,
                                      ProgressBarType::Cow, ProgressBarType::Pig};

class HubTravel : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::get().setStderr(false);
        engine::Random::shared().initState(99);
        PlayerData::BindStore(&world.store());
        // Past the opening dialogue, which covers the hub until it ends, on a day with the axe
        // button (the story shows it from the third day).
        PlayerData::Set(PlayerStat::VNIndex, 3);
        PlayerData::Set(PlayerStat::DayCount, 3);
        world.store().setInt("VNStarted_5", 1);  // the grindstone's talk at the first axe press, already heard
        gametest::bootGame(world.app());
    }
    void TearDown() override {
        PlayerData::BindStore(nullptr);
        engine::Log::get().setStderr(true);
    }

    engine::App& app() { return world.app(); }
    void enterHub() {
        world.load("HUBScene");
        ASSERT_EQ(app().activeScene().name(), "HUBScene");
    }
    Object* node(const std::string& path) {
        const std::size_t slash = path.find('/');
        Object* root = app().find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        engine::Transform* t = root->transform().find(path.substr(slash + 1));
        return t ? &t->object() : nullptr;
    }
    // Presses the pointer on the middle of the node, as a player does.
    void press(const std::string& path) {
        Object* o = node(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path;
        world.click(engine::rectTransformOf(*o).screenRect().center());
    }
    bool shown(const std::string& path) {
        Object* o = node(path);
        return o && o->activeInHierarchy();
    }
    std::string text(const std::string& path) {
        Object* o = node(path);
        auto* l = o ? o->getComponent<engine::Label>() : nullptr;
        return l ? l->text() : "<none>";
    }
    float cameraX() { return engine::Camera::main()->transform().position().x; }
    std::string errorsLogged() {
        std::string s;
        for (const auto& e : world.log().entries())
            if (e.level == LogLevel::Error) s += e.text + "\n";
        return s;
    }

    engine::testing::World world;
};

TEST_F(HubTravel, ANewPlayerOpensTheFirstIslandBuysTravelsUpgradesAndPlays) {
    enterHub();
    world.run(0.5f);
    EXPECT_EQ(cameraX(), 0.f);
    EXPECT_TRUE(shown("ChickenIslandButtons/Lock"));
    EXPECT_EQ(text("ChickenIslandButtons/Lock/Sign/Cost"), "Free") << "a gift, not a price of 0";
    EXPECT_FALSE(shown("ChickenIslandButtons/Lock/Sign/Coin"));
    EXPECT_FALSE(shown("ChickenBar")) << "no hen yet, no bar";
    EXPECT_FALSE(shown("ChickenUpgrade")) << "nor its upgrade button alone in the sky";

    // The free island opens with one tap; the sign took the tap, the buy button did not.
    press("ChickenIslandButtons/Lock");
    EXPECT_EQ(PlayerData::Get(PlayerStat::ChickenLockButton), 1);
    EXPECT_FALSE(shown("ChickenIslandButtons/Lock"));
    EXPECT_EQ(PlayerData::Get(PlayerStat::ChickenCount), 0);
    press("ChickenIslandButtons/Buy");
    EXPECT_EQ(PlayerData::Get(PlayerStat::ChickenCount), 1);
    EXPECT_TRUE(shown("ChickenBar"));
    EXPECT_TRUE(shown("ChickenUpgrade")) << "the upgrade button comes with its bar";

    // A reward arrives; the chicken's upgrade button beside its bar opens the farm tab.
    PlayerData::Set(PlayerStat::Gold, 5000);
    world.run(1.f);
    press("ChickenUpgrade");
    world.run(0.6f);
    ASSERT_TRUE(shown("Panel/FarmTab"));
    EXPECT_EQ(text("Panel/FarmTab/Roots/Island0/Row0/Buy/Price"), "15");
    press("Panel/FarmTab/Roots/Island0/Row0/Buy");
    EXPECT_EQ(PlayerData::Get(PlayerStat::ChickenProgressBarDuration), 9);
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 4985);
    EXPECT_EQ(text("Panel/FarmTab/Roots/Island0/Row0/Buy/Price"), "40");
    press("Panel/Close");
    world.run(0.6f);

    // Slide right: twenty units in half a second, the sheep island's buttons under its lock.
    press("IslandArrows/Right");
    EXPECT_EQ(PlayerData::Get(PlayerStat::IslandIndex), 1);
    world.run(0.25f);
    EXPECT_GT(cameraX(), 10.f);
    EXPECT_LT(cameraX(), 20.f);
    world.run(0.25f);
    EXPECT_EQ(cameraX(), 20.f);
    EXPECT_TRUE(shown("SheepIslandButtons"));
    EXPECT_FALSE(shown("ChickenIslandButtons"));
    EXPECT_TRUE(shown("SheepIslandButtons/Lock"));
    EXPECT_TRUE(shown("SheepIslandButtons/Lock/Sign/Requirement"));  // one chicken of five
    EXPECT_FALSE(shown("SheepIslandButtons/Lock/Sign/Cost"));
    press("SheepIslandButtons/Buy");  // under the lock: nothing is bought
    EXPECT_EQ(PlayerData::Get(PlayerStat::SheepCount), 0);
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 4985);

    // The axe tab: every row of the first axe to its top, then the next axe.
    press("AxeUpgradeButton");
    world.run(0.6f);
    ASSERT_TRUE(shown("Panel/AxeTab"));
    EXPECT_FALSE(shown("Panel/AxeTab/NextAxe"));
    for (int k = 0; k < 3; ++k) {
        const std::string row = "Panel/AxeTab/Rows/Row" + std::to_string(k);
        for (int i = 0; i < 8 && text(row + "/Buy/Price") != "MAX"; ++i) press(row + "/Buy");
        EXPECT_EQ(text(row + "/Buy/Price"), "MAX") << row;
    }
    EXPECT_EQ(PlayerData::Get(PlayerStat::AxeStrength), 6);
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 4985 - 2690);
    ASSERT_TRUE(shown("Panel/AxeTab/NextAxe"));
    EXPECT_EQ(text("Panel/AxeTab/NextAxe/Price"), "2K");
    press("Panel/AxeTab/NextAxe");
    EXPECT_EQ(PlayerData::Get(PlayerStat::AxeIndex), 1);
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 4985 - 2690 - 2000);
    EXPECT_FALSE(shown("Panel/AxeTab/NextAxe"));
    EXPECT_EQ(text("Panel/AxeTab/Rows/Row0/Buy/Price"), "200");  // the second axe's own table
    press("Panel/Close");
    world.run(0.6f);

    // Play: the trees swing the golden axe.
    press("Play");
    ASSERT_TRUE(world.runUntil([&] { return app().activeScene().name() != "HUBScene"; }, 600));
    ASSERT_TRUE(world.runUntil(
        [&] { return GatheringSceneUI::Instance && GatheringSceneUI::Instance->isCountdownRunning; }, 1200))
        << "the run starts after the loading screen";
    const auto trees = app().findObjectsOfType<ZQ_TreeChopController>(true);
    ASSERT_FALSE(trees.empty());
    for (ZQ_TreeChopController* t : trees) {
        ASSERT_TRUE(t->axeLeftSpriteRenderer);
        ASSERT_TRUE(t->axeLeftSpriteRenderer->sprite);
        EXPECT_EQ(t->axeLeftSpriteRenderer->sprite->name(), "axe_gold");
    }

    // Back at the hub: on the sheep island, where the player left.
    GatheringSceneUI::Instance->LoadScene("HUBScene");
    ASSERT_TRUE(world.runUntil([&] { return app().activeScene().name() == "HUBScene" && !app().loadPending(); }, 1200));
    world.run(1.f);
    EXPECT_EQ(cameraX(), 20.f);
    EXPECT_TRUE(shown("SheepIslandButtons"));
    EXPECT_FALSE(shown("ChickenIslandButtons"));
    EXPECT_EQ(errorsLogged(), "");
}

TEST_F(HubTravel, EveryIslandIsCreditedLiveAndAwayWhileThePlayerTravels) {
    PlayerData::InitializeDefaults();
    for (int i = 0; i < 5; ++i) {
        PlayerData::Set(static_cast<PlayerStat>(static_cast<int>(PlayerStat::ChickenLockButton) + i), 1);
        PlayerData::Set(GetAnimalCountStat(kTypes[i]), 3);
    }
    enterHub();
    // Sixty seconds on the farm, sliding to the next island every twelve.
    for (int slide = 0; slide < 5; ++slide) {
        if (slide > 0) press("IslandArrows/Right");
        world.run(12.f - (slide > 0 ? 2 * world.dt() : 0.f));
    }
    EXPECT_EQ(PlayerData::Get(PlayerStat::IslandIndex), 4);
    EXPECT_EQ(cameraX(), 80.f);

    // Leave (what is in the air is credited on the way out), and come back a minute later by
    // the wall clock.
    world.load("Level1");
    double live[5];
    for (int i = 0; i < 5; ++i) live[i] = PlayerData::Get(kProducts[i]);
    auto& store = world.store();
    const double left = store.getFloat(OfflineProductionManager::kStampKey, 0);
    ASSERT_GT(left, OfflineProductionManager::kEarliestStamp);
    store.setFloat(OfflineProductionManager::kStampKey, left - 60.0);
    enterHub();

    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(kKinds[i]);
        // Ten-second bars and three animals make six cycles a minute. The live minute's last
        // cycle may not have completed when the player left: within one cycle.
        EXPECT_GE(live[i], 5 * 3) << "live, with the island out of view most of the minute";
        EXPECT_LE(live[i], 6 * 3);
        EXPECT_EQ(PlayerData::Get(kProducts[i]) - live[i], 6 * 3) << "away: six whole cycles, once";
    }
    EXPECT_EQ(PlayerData::Get(PlayerStat::IslandIndex), 4);
    EXPECT_EQ(errorsLogged(), "");
}

}  // namespace
