// A busy gathering run's frame update, without drawing: the first level with a field of standing
// trees (250, 999, 1,000 and 4,000), 200 logs in flight, 20 damage numbers alive and the hit
// circle striking every frame. Goals: 999 trees under 0.2 ms a frame, 4,000 under 1 ms, and the
// time per tree about the same from 250 to 4,000.
//
// In the game the sound is mixed on the audio device's own thread; headless, the mixer runs
// inside the frame instead. The first benchmark leaves the mixing out, as a machine with an
// audio device does; the second keeps it in, for the whole cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_service.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/testing/world.h"
#include "game/gathering/gathering_scene_ui.h"
#include "game/gathering/zq_log_fly_controller.h"
#include "game/gathering/zq_mouse_hit_area_controller.h"
#include "game/gathering/zq_spawn_manager.h"
#include "game/gathering/zq_tree_chop_controller.h"
#include "game/player_data/player_data.h"
#include "game/scenes/gathering_scene.h"

namespace {

constexpr int kLogs = 200;

struct BusyRun {
    engine::testing::World world;
    engine::Prefab log;
    int frame = 0;

    BusyRun(bool mixInFrame, int trees) {
        engine::Log::get().setStderr(false);
        PlayerData::BindStore(&world.store());
        engine::Random::shared().initState(99u);
        if (!mixInFrame) world.app().service<engine::AudioService>().mixer().setDeviceAttached(true);
        PlayerData::InitializeDefaults();
        PlayerData::Set(PlayerStat::Tree, trees);
        PlayerData::Set(PlayerStat::TreeHealt, 1e9);  // nothing falls: the field stays full
        PlayerData::Set(PlayerStat::RunTime, 1e9);
        PlayerData::Set(PlayerStat::MouseHitTimer, 0);  // a strike every frame, default radius
        game::registerGatheringScenes(world.app());
        // The level's own limit is 999; larger fields lift it once the level is built, before its
        // trees are placed.
        auto lift = world.app().sceneLoaded.subscribe([trees](engine::Scene&) {
            if (ZQ_SpawnManager::Instance)
                for (auto& type : ZQ_SpawnManager::Instance->treeTypes)
                    type.maxSpawnLimit = std::max(type.maxSpawnLimit, trees);
        });
        world.load("Level1");
        world.step();
        // The level's own log template, from one of its trees.
        auto* tree = world.app().findObjectOfType<ZQ_TreeChopController>();
        ready = tree && engine::Camera::main();
        if (!ready) return;
        log = tree->woodPrefab;
        for (int i = 0; i < 60; ++i) step();
    }
    ~BusyRun() { PlayerData::BindStore(nullptr); }

    void step() {
        // The pointer sweeps the field; logs are topped up to keep 200 in the air.
        const float t = static_cast<float>(frame++) / 60.f;
        const engine::Vec3 p{7.5f * std::sin(t * 1.7f), -2.f + 2.5f * std::sin(t * 0.6f), 0.f};
        world.pointerMove(engine::Camera::main()->worldToScreenPoint(p).xy());
        std::erase_if(logs, [](const engine::Ref<engine::Object>& r) { return !r; });
        while (static_cast<int>(logs.size()) < kLogs) {
            engine::Object& o = world.app().instantiate(log, p);
            o.getComponent<ZQ_LogFlyController>()->Init(1, 1.f);
            logs.push_back(o.ref());
        }
        world.step();
    }
    std::vector<engine::Ref<engine::Object>> logs;
    bool ready = false;
};

void busyRunFrames(benchmark::State& state, bool mixInFrame) {
    BusyRun run(mixInFrame, static_cast<int>(state.range(0)));
    if (!run.ready) {
        state.SkipWithError("Level1 did not load: is the build's content folder there?");
        return;
    }
    for (auto _ : state) run.step();
    const int trees = ZQ_SpawnManager::Instance->treeTypes[0].currentActive;
    state.counters["trees"] = static_cast<double>(trees);
    // Seconds per frame and tree, shown in nanoseconds: flat when the cost follows the field.
    state.counters["ns/tree"] = benchmark::Counter(static_cast<double>(state.iterations()) * std::max(trees, 1) * 1e-9,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["logs"] = static_cast<double>(run.logs.size());
    state.counters["numbers"] = ZQ_TreeChopController::activeDamageTextCount();
}
void BM_BusyRunFrame(benchmark::State& state) { busyRunFrames(state, false); }
void BM_BusyRunFrameWithHeadlessMixing(benchmark::State& state) { busyRunFrames(state, true); }
BENCHMARK(BM_BusyRunFrame)->ArgName("trees")->Arg(250)->Arg(999)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyRunFrameWithHeadlessMixing)->ArgName("trees")->Arg(999)->Unit(benchmark::kMillisecond);

}  // namespace
