// Catch-up counts each second of the farm once: not again for a minimised window whose frames
// kept stepping, and not a whole hub session again after the game was killed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/random.h"
#include "engine/store/settings_store.h"
#include "engine/testing/world.h"
#include "game/hub/offline_production_manager.h"
#include "game/player_data/player_data.h"
#include "tests/game/game_test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr double kT0 = 1750000000.0;  // mid-2025, UTC
constexpr int kHens = 3;
constexpr double kCycle = 2;  // seconds per egg

// The real hub, with a wall clock that the test moves along with the frames it steps.
struct Hub {
    std::unique_ptr<engine::testing::World> world = std::make_unique<engine::testing::World>();
    double offset = kT0;  // wall clock = offset + game time

    explicit Hub(const fs::path* savedFile = nullptr) {
        engine::Log::get().setStderr(false);
        if (savedFile) fs::copy_file(*savedFile, world->dataDir() / "settings.json");
        PlayerData::BindStore(&world->store());
        engine::Random::shared().initState(99);
        gametest::bootGame(world->app());
    }
    ~Hub() {
        // The hub leaves at the last moment it saw, once the world it read the time from is gone.
        if (auto* m = world->app().findObjectOfType<OfflineProductionManager>(true))
            m->clock = [t = clock()] { return t; };
        world.reset();
        PlayerData::BindStore(nullptr);
        engine::Log::get().setStderr(true);
    }
    double clock() const { return offset + world->app().time().time; }
    void enter(double at) {
        offset = at - world->app().time().time;
        // The catch-up runs before the hub's first frame: the clock must be ours by then.
        world->app()
            .sceneLoaded
            .subscribe([this](engine::Scene&) {
                if (auto* m = world->app().findObjectOfType<OfflineProductionManager>(true))
                    m->clock = [this] { return clock(); };
            })
            .release();
        world->load("HUBScene");
        ASSERT_NE(world->app().findObjectOfType<OfflineProductionManager>(), nullptr);
    }
    double eggs() const { return PlayerData::Get(PlayerStat::EggCount); }
};

void setUpFarm() {
    PlayerData::InitializeDefaults();
    PlayerData::Set(PlayerStat::ChickenCount, kHens);
    PlayerData::Set(PlayerStat::ChickenProgressBarDuration, kCycle);
}

}  // namespace

TEST(CatchUpOnce, AMinimisedMinuteWhoseFramesSteppedIsProducedOnce) {
    // The same minute twice: once in view, once minimised; both must make the same eggs.
    double inView = 0, minimised = 0;
    for (const bool minimise : {false, true}) {
        Hub hub;
        setUpFarm();
        hub.enter(kT0);
        hub.world->run(5.f);
        const double before = hub.eggs();
        if (minimise) hub.world->app().notifyPause(true);
        hub.world->run(60.f);
        if (minimise) hub.world->app().notifyPause(false);
        hub.world->step();
        (minimise ? minimised : inView) = hub.eggs() - before;
    }
    EXPECT_GT(inView, 60 / kCycle * kHens * 0.8) << "the farm produces live";
    EXPECT_LE(minimised, inView + kHens) << "at most one cycle apart, not the minute twice";
}

TEST(CatchUpOnce, AKilledHubSessionIsCreditedAtMostAboutASecondTwice) {
    const fs::path saved = fs::temp_directory_path() / ("tf_killed_session_" + std::to_string(::getpid()) + ".json");
    double eggsOnDisk = 0, killedAt = 0;
    {
        Hub hub;
        setUpFarm();
        hub.enter(kT0);
        hub.world->run(20.f);
        killedAt = hub.clock();
        // A kill: what is on disk now is all the next start sees; no exit hook runs for it.
        hub.world->store().flushSync();
        fs::copy_file(hub.world->store().path(), saved, fs::copy_options::overwrite_existing);
        engine::SettingsStore onDisk;
        ASSERT_TRUE(onDisk.open(saved));
        PlayerData::BindStore(&onDisk);
        eggsOnDisk = PlayerData::Get(PlayerStat::EggCount);
        PlayerData::BindStore(&hub.world->store());
    }
    Hub restarted(&saved);
    fs::remove(saved);
    restarted.enter(killedAt);  // started again at once: nothing was made while it was down
    const double credited = restarted.eggs() - eggsOnDisk;
    EXPECT_GE(credited, 0);
    EXPECT_LE(credited, kHens * 1.0) << "at most one cycle (a second's worth, rounded up) credited twice";
}
