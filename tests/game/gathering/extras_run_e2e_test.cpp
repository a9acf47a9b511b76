// A whole run of the real first level with the prepared save (tests/fixtures/helpers_save),
// headless and with a fixed seed, started the way the loading screen starts a run: the auto
// mice strike, beams fall, a clover and a rainbow drop are caught, the mice are hidden at the
// end, no beam comes after the stop step, and the Gold added is the payout of all the wood the
// counters received.
#include <cmath>
#include <filesystem>
#include <set>

#include "game/gathering/clover_skill_vfx.h"
#include "game/gathering/drop_controllers.h"
#include "game/gathering/zq_auto_mouse_hit_controller.h"
#include "game/gathering/zq_beam.h"
#include "game/scenes/gathering_scene.h"
#include "gathering_test_support.h"

namespace {

using engine::Vec3;

class ExtrasRun : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::get().setStderr(false);
        world_ = std::make_unique<engine::testing::World>();
        gtest_support::usePreparedSave(*world_);
        PlayerData::BindStore(&world_->store());
        // This is a static that outlives the world, so a value left by an earlier test would carry
        // over into this run.
        ZQ_LogFlyController::nextAllowedSoundTimeUnscaled = 0.f;
    }
    // The world goes while the store is still bound, so objects that use PlayerData as they are
    // destroyed still find one. The binding to the dead world's store is then cleared.
    void TearDown() override {
        world_.reset();
        PlayerData::BindStore(nullptr);
        engine::Log::get().setStderr(true);
    }
    std::unique_ptr<engine::testing::World> world_;
};

// The drop still falling, if any: the pointer goes after it.
engine::Object* fallingDrop(engine::App& app) {
    // Drops already hit are skipped, so the pointer moves on while a caught one is still playing
    // its animation. The app owns the result, so it is looked up anew each frame.
    for (auto* d : app.findObjectsOfType<CloverDropController>())
        if (!d->isHit) return &d->object();
    for (auto* d : app.findObjectsOfType<ZQ_RainbowDropController>())
        if (!d->isHit) return &d->object();
    return nullptr;
}

TEST_F(ExtrasRun, MiceBeamsAndDropsPlayTheirPartAndThePayoutCoversAllTheWood) {
    engine::testing::World& w = *world_;
    engine::App& app = w.app();
    ASSERT_EQ(PlayerData::Get(PlayerStat::AutoMouseCount), 6.0) << "the prepared save";
    // Read after the prepared save is in place, so the difference at the end is this run's payout
    // alone.
    const double goldBefore = PlayerData::Get(PlayerStat::Gold);

    gtest_support::StandInLoadingScreen::make(app);
    game::registerGatheringScenes(app);
    engine::Random::shared().initState(4242u);
    w.load("Level1");
    w.step();
    GatheringSceneUI* ui = GatheringSceneUI::Instance.get();
    ASSERT_NE(ui, nullptr);
    ASSERT_FALSE(ui->isCountdownRunning) << "the loading screen starts the run";
    ASSERT_EQ(ZQ_SpawnManager::Instance->activeAutoMice().size(), 6u);
    EXPECT_TRUE(app.findObjectsOfType<ZQ_AutoMouseHitController>().empty()) << "created hidden";

    // The run-start step.
    ui->StartCountdown();
    EXPECT_EQ(ZQ_AutoMouseHitController::ShowAutoMice(app), 6);

    // Objects live for many frames, so sets of handles count each one once.
    std::set<std::uint64_t> beamsSeen, mouseLogs;
    int beamsAfterStop = 0;
    bool cloverCaught = false, rainbowCaught = false, stoppedBefore = false, miceHiddenAtStop = false;
    auto key = [](const engine::Object& o) {
        // The index goes in the upper 32 bits and the generation in the lower, so a reused index
        // still gives a new key: index 5, generation 2 becomes 0x500000002. The cast comes first
        // because shifting a 32-bit value by 32 is undefined.
        return (static_cast<std::uint64_t>(o.handleId().index) << 32) | o.handleId().generation;
    };
    int frame = 0;
    // The limit of 2400 frames, 40 s at 60 a second, ends the loop if the payout never comes; the
    // assert after it then fails.
    while (!ui->paid() && frame < 60 * 40) {
        const float t = static_cast<float>(frame) / 60.f;
        // With no drop to chase, the pointer sweeps x from -8 to 8 about every 3 s while y drifts
        // between -1.8 and 3.4.
        Vec3 aim{8.f * std::sin(t * 2.1f), 0.8f + 2.6f * std::sin(t * 0.37f), 0.f};
        if (engine::Object* drop = fallingDrop(app)) aim = drop->transform().position();
        w.pointerMove(engine::Camera::main()->worldToScreenPoint(aim).xy());
        w.step();
        ++frame;

        // The insert comes first in the condition, so beams are recorded before the stop too.
        // stoppedBefore still holds the previous frame's state, so a beam that first shows in the
        // stop frame itself is not counted as late.
        for (auto* b : app.findObjectsOfType<ZQ_Beam>())
            if (beamsSeen.insert(key(b->object())).second && stoppedBefore) ++beamsAfterStop;
        for (auto* log : app.findObjectsOfType<ZQ_LogFlyController>())
            if (log->scaleMultiplier < 1.f) mouseLogs.insert(key(log->object()));
        if (auto* skill = app.findObjectOfType<CloverSkillVFX>(); skill && skill->running()) cloverCaught = true;
        if (PlayerData::Get(PlayerStat::RainbowEnable) > 0.0) rainbowCaught = true;
        const bool stopped = ui->endSequenceStarted() && !ui->isCountdownRunning;
        // Checked only in the first stopped frame. The search passes over hidden mice, as the
        // "created hidden" check above relies on, so an empty result means none is showing.
        if (stopped && !stoppedBefore) miceHiddenAtStop = app.findObjectsOfType<ZQ_AutoMouseHitController>().empty();
        stoppedBefore = stopped;
    }
    ASSERT_TRUE(ui->paid());
    // Two more seconds give late logs time to land; a counter that still rose would no longer
    // match the credited count.
    w.run(2.f);

    EXPECT_GT(mouseLogs.size(), 0u) << "trees felled by the mice throw their smaller logs";
    EXPECT_GT(beamsSeen.size(), 3u) << "beams fell";
    EXPECT_TRUE(cloverCaught) << "a clover drop was caught";
    EXPECT_TRUE(rainbowCaught) << "a rainbow drop was caught";
    EXPECT_TRUE(miceHiddenAtStop);
    EXPECT_EQ(beamsAfterStop, 0);
    EXPECT_EQ(ZQ_Beam::pendingStrikes(), 0);

    auto* hud = app.findObjectOfType<ZQ_ResourceHUDController>();
    ASSERT_NE(hud, nullptr);
    double sum = 0.0;
    int wood = 0;
    for (const GatheringSceneUI::TreeUIData& t : ui->trees) {
        const auto* counter = hud->find(t.id);
        ASSERT_NE(counter, nullptr) << t.id;
        EXPECT_EQ(t.rawCount, counter->count) << t.id << ": credited what its counter received";
        EXPECT_EQ(t.paidCount, t.rawCount) << t.id << ": nothing arrived after the payout";
        wood += t.rawCount;
        // Wood worth 2 with a multiplier of 1.5, an extra factor of 1 and 10 logs adds 2 * (1.5 *
        // 1 * 10) = 30. The total multiplier is applied once, to the finished sum.
        sum += PlayerData::Get(t.WoodValue) * (PlayerData::Get(t.goldMultiplierStat) * t.ExtraMultiplayer * t.rawCount);
    }
    // Without any wood, the payout check below would pass as 0 equals 0.
    EXPECT_GT(wood, 0);
    EXPECT_DOUBLE_EQ(PlayerData::Get(PlayerStat::Gold) - goldBefore,
                     sum * PlayerData::Get(PlayerStat::TotalGoldMultiplier));
}

}  // namespace
