// A whole run, headless, with a fixed seed: the scripted pointer sweeps the field for the whole
// countdown, trees fall and respawn, logs fly to their counters, the run ends on time, waits for
// the last logs and pays out once; the Gold added is the payout formula over what the counters
// received.
#include <cmath>

#include "gathering_test_support.h"

using namespace gtest_support;
using engine::Vec3;

namespace {

class WholeRun : public GatheringTest {};

TEST_F(WholeRun, TheGoldAddedIsThePayoutOfTheWoodTheCountersReceived) {
    engine::Random::shared().initState(1234u);
    PlayerData::InitializeDefaults();
    PlayerData::Set(PlayerStat::Tree, 14);
    PlayerData::Set(PlayerStat::TreeBush, 5);
    PlayerData::Set(PlayerStat::Respawn, 1);
    PlayerData::Set(PlayerStat::TreeInstantRespawnChance, 30);
    PlayerData::Set(PlayerStat::ExtraTreeWoodChance, 50);
    PlayerData::Set(PlayerStat::MouseHitRadius, 1.2);
    PlayerData::Set(PlayerStat::MouseHitTimer, 0.25);
    PlayerData::Set(PlayerStat::AxeCriticalChance, 20);
    PlayerData::Set(PlayerStat::TotalGoldMultiplier, 3);
    PlayerData::Set(PlayerStat::Gold, 100);

    camera(5.4f);
    ZQ_ResourceHUDController& hud = counters({"WoodTarget", "BushTarget"});
    TreeOptions bush;
    bush.tag = "BushTarget";
    auto bushType = treeType(PlayerStat::TreeBush, bush);
    bushType.instantRespawnChanceStat = std::nullopt;
    ZQ_SpawnManager& field = world({treeType(PlayerStat::Tree), bushType}, -8.3f, 8.3f, -4.7f, 0.7f);
    ZQ_MouseHitAreaController& circle = hitCircle();
    GatheringSceneUI& ui = run({"WoodTarget", "BushTarget"}, &circle.object());
    ui.trees[1].ExtraMultiplayer = 1.5f;
    // Bushes are paid by the tree's value and multiplier, as in the level table.
    w().step();
    ASSERT_TRUE(ui.isCountdownRunning);
    ASSERT_EQ(field.treeTypes[0].currentActive, 14);
    ASSERT_EQ(field.treeTypes[1].currentActive, 5);

    // Back and forth over the field, row by row, for the whole run.
    int frames = 0;
    while (!ui.paid() && frames < 60 * 30) {
        const float t = frames / 60.f;
        const float x = 8.f * std::sin(t * 2.1f);
        const float y = -2.f + 2.6f * std::sin(t * 0.37f);
        w().pointerMove(screenOf({x, y + 0.8f, 0.f}));
        w().step();
        ++frames;
    }
    ASSERT_TRUE(ui.paid());
    EXPECT_NEAR(frames / 60.f, 10.1f, 0.35f) << "ends on time, then waits for the last logs";
    w().run(3.f);

    const int wood = hud.find("WoodTarget")->count;
    const int bushes = hud.find("BushTarget")->count;
    EXPECT_GT(wood, 10) << "the sweep felled trees";
    EXPECT_GT(bushes, 0);
    EXPECT_EQ(ui.trees[0].rawCount, wood) << "the run credited what the counters received";
    EXPECT_EQ(ui.trees[1].rawCount, bushes);
    const double value = PlayerData::Get(PlayerStat::TreeWoodValue);
    const double expected = (value * (1.0 * wood) + value * (1.5 * bushes)) * 3.0;
    EXPECT_DOUBLE_EQ(PlayerData::Get(PlayerStat::Gold) - 100.0, expected);
    EXPECT_EQ(ui.totalPlayerGoldText->text(), NumberFormatter::Format(100.0 + expected));
    EXPECT_TRUE(ui.upgradeButton->activeSelf());
    EXPECT_FALSE(ui.tryAgainButton->activeSelf()) << "day 1";
    EXPECT_EQ(ZQ_TreeChopController::swingsInFlight(), 0);
}

}  // namespace
