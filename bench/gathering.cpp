// A busy gathering run's frame update, without drawing: the first level with 999 standing
// trees, 200 logs in flight, 20 damage numbers alive and the hit circle striking every frame.
// Goal: under 0.5 ms a frame.
//
// In the game the sound is mixed on the audio device's own thread; headless, the mixer runs
// inside the frame instead. The first benchmark leaves the mixing out, as a machine with an
// audio device does; the second keeps it in, for the whole cost.
#include <benchmark/benchmark.h>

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

constexpr int kTrees = 999;
constexpr int kLogs = 200;

struct BusyRun {
    engine::testing::World world;
    engine::Prefab log;
    int frame = 0;

    explicit BusyRun(bool mixInFrame) {
        engine::Log::get().setStderr(false);
        PlayerData::BindStore(&world.store());
        engine::Random::shared().initState(99u);
        if (!mixInFrame) world.app().service<engine::AudioService>().mixer().setDeviceAttached(true);
        PlayerData::InitializeDefaults();
        PlayerData::Set(PlayerStat::Tree, kTrees);
        PlayerData::Set(PlayerStat::TreeHealt, 1e9);  // nothing falls: the field stays full
        PlayerData::Set(PlayerStat::RunTime, 1e9);
        PlayerData::Set(PlayerStat::MouseHitTimer, 0);  // a strike every frame, default radius
        game::registerGatheringScenes(world.app());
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
    BusyRun run(mixInFrame);
    if (!run.ready) {
        state.SkipWithError("Level1 did not load: is the build's content folder there?");
        return;
    }
    for (auto _ : state) run.step();
    state.counters["trees"] = static_cast<double>(ZQ_SpawnManager::Instance->treeTypes[0].currentActive);
    state.counters["logs"] = static_cast<double>(run.logs.size());
    state.counters["numbers"] = ZQ_TreeChopController::activeDamageTextCount();
}
void BM_BusyRunFrame(benchmark::State& state) { busyRunFrames(state, false); }
void BM_BusyRunFrameWithHeadlessMixing(benchmark::State& state) { busyRunFrames(state, true); }
BENCHMARK(BM_BusyRunFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyRunFrameWithHeadlessMixing)->Unit(benchmark::kMillisecond);

}  // namespace
