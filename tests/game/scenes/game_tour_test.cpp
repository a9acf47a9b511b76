#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "engine/core/random.h"
#include "engine/store/settings_store.h"
#include "engine/testing/world.h"
#include "game/gathering/gathering_scene_ui.h"
#include "game/hub/hub_scene_ui.h"
#include "game/player_data/player_data.h"
#include "game/scenes/game_scenes.h"

using engine::LogLevel;

namespace {

// The whole game as a player meets it, headless: the hub, a run, its payout, and back.
class GameTour : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Random::shared().initState(4242);
        PlayerData::BindStore(&world.store());
        game::registerGameScenes(world.app());
        game::createStartupObjects(world.app());
    }
    void TearDown() override { PlayerData::BindStore(nullptr); }
    int errors() { return world.log().count(LogLevel::Error); }
    engine::testing::World world;
};

TEST_F(GameTour, HubToARunAndBack) {
    world.load(game::startSceneName());
    ASSERT_EQ(world.app().activeScene().name(), "HUBScene");
    world.run(2.f);
    auto* hub = world.app().findObjectOfType<HubSceneUI>();
    ASSERT_NE(hub, nullptr);
    // A player well into the game: a crowded field that a sweep cannot miss.
    PlayerData::Set(PlayerStat::Tree, 400);
    hub->LoadUnlockedTreeLevel();
    world.step(2);
    const std::string level = world.app().activeScene().name();
    ASSERT_NE(level, "HUBScene");

    // Drift slowly over the field, as a player lingers on trees, until the run is paid out.
    const double goldBefore = PlayerData::Get(PlayerStat::Gold);
    float t = 0.f;
    bool paid = world.runUntil(
        [&] {
            t += world.dt();
            world.pointerMove({960.f + 500.f * std::sin(t * 0.3f), 420.f + 150.f * std::sin(t * 0.5f)});
            GatheringSceneUI* ui = GatheringSceneUI::Instance.get();
            return ui && ui->paid();
        },
        60 * 600);
    ASSERT_TRUE(paid);
    GatheringSceneUI* ui = GatheringSceneUI::Instance.get();
    EXPECT_GT(ui->paidTotal(), 0.0) << "sweeping the field felled something";
    EXPECT_DOUBLE_EQ(PlayerData::Get(PlayerStat::Gold), goldBefore + ui->paidTotal());

    world.run(8.f);  // the end panel counts up
    ui->TryAgain();
    world.step(2);
    EXPECT_EQ(world.app().activeScene().name(), level);
    EXPECT_FALSE(GatheringSceneUI::Instance->paid()) << "a fresh run";

    GatheringSceneUI::Instance->LoadScene("HUBScene");
    world.step(2);
    EXPECT_EQ(world.app().activeScene().name(), "HUBScene");
    world.run(1.f);
    EXPECT_EQ(errors(), 0);
    for (const auto& e : world.log().entries())
        if (e.level == LogLevel::Error) ADD_FAILURE() << e.text;
}

}  // namespace
