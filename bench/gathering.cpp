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
#include <ctime>

#include "engine/audio/audio_service.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/testing/world.h"
#include "engine/tween/tween.h"
#include "game/gathering/clover_skill_vfx.h"
#include "game/gathering/drop_controllers.h"
#include "game/gathering/gathering_scene_ui.h"
#include "game/gathering/zq_auto_mouse_hit_controller.h"
#include "game/gathering/zq_beam.h"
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
        const engine::Vec3 p{7.5f * std::sin(t * 1.7f), 2.5f * std::sin(t * 0.6f), 0.f};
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

// The busy frame with the run's extras on top: 100 auto mice shown by the run-start step,
// BeamCount 20 at chance 100 (twenty beams a second), the clover skill on for the whole run and
// clover and rainbow drops falling (a roll each second at chance 100). Mixing is off the frame.
// Goal: under 0.8 ms a frame without drawing.
struct ExtrasRun {
    engine::testing::World world;
    engine::Prefab log;
    std::vector<engine::Ref<engine::Object>> logs;
    CloverSkillVFX* skill = nullptr;
    int frame = 0;
    bool ready = false;

    // `cloverOn`: the skill runs from the start for the whole run; `cloverDrops`: the clover
    // drops' chance (a catch starts the skill too).
    // `busy`: the busy run's field, hit circle and logs, with the mice, beams and drops; otherwise
    // the first level as a new player finds it.
    ExtrasRun(bool cloverOn, double cloverDrops, bool busy = true) : busy_(busy) {
        engine::Log::get().setStderr(false);
        PlayerData::BindStore(&world.store());
        engine::Random::shared().initState(99u);
        world.app().service<engine::AudioService>().mixer().setDeviceAttached(true);
        PlayerData::InitializeDefaults();
        PlayerData::Set(PlayerStat::RunTime, 1e9);
        PlayerData::Set(PlayerStat::CloverDuration, cloverOn ? 1e9 : 0.05);
        if (busy) {
            PlayerData::Set(PlayerStat::Tree, 999);
            PlayerData::Set(PlayerStat::TreeHealt, 1e9);
            PlayerData::Set(PlayerStat::MouseHitTimer, 0);
            PlayerData::Set(PlayerStat::AutoMouseCount, 100);
            PlayerData::Set(PlayerStat::BeamCount, 20);
            PlayerData::Set(PlayerStat::BeamChance, 100);
            PlayerData::Set(PlayerStat::CloverDropChance, cloverDrops);
            PlayerData::Set(PlayerStat::RainbowDropChance, 100);
        }
        game::registerGatheringScenes(world.app());
        world.load("Level1");
        world.step();
        auto* tree = world.app().findObjectOfType<ZQ_TreeChopController>();
        skill = world.app().findObjectOfType<CloverSkillVFX>();
        ready = tree && skill && engine::Camera::main() &&
                ZQ_AutoMouseHitController::ShowAutoMice(world.app()) == (busy ? 100 : 0);
        if (!ready) return;
        log = tree->woodPrefab;
        if (cloverOn) skill->HitTrigger();
        for (int i = 0; i < 600; ++i) step();  // ten seconds: drops and beams reach their steady numbers
    }
    ~ExtrasRun() { PlayerData::BindStore(nullptr); }

    void step() {
        const float t = static_cast<float>(frame++) / 60.f;
        const engine::Vec3 p{7.5f * std::sin(t * 1.7f), 2.5f * std::sin(t * 0.6f), 0.f};
        world.pointerMove(engine::Camera::main()->worldToScreenPoint(p).xy());
        std::erase_if(logs, [](const engine::Ref<engine::Object>& r) { return !r; });
        while (busy_ && static_cast<int>(logs.size()) < kLogs) {
            engine::Object& o = world.app().instantiate(log, p);
            o.getComponent<ZQ_LogFlyController>()->Init(1, 1.f);
            logs.push_back(o.ref());
        }
        world.step();
    }
    bool busy_;
};

void BM_BusyRunFrameWithExtras(benchmark::State& state) {
    ExtrasRun run(true, 100);
    if (!run.ready) {
        state.SkipWithError("Level1 did not load with its extras: is the build's content folder there?");
        return;
    }
    for (auto _ : state) run.step();
    engine::App& app = run.world.app();
    state.counters["mice"] = static_cast<double>(app.findObjectsOfType<ZQ_AutoMouseHitController>().size());
    state.counters["beams"] = static_cast<double>(app.findObjectsOfType<ZQ_Beam>().size());
    state.counters["drops"] = static_cast<double>(app.findObjectsOfType<CloverDropController>().size() +
                                                  app.findObjectsOfType<ZQ_RainbowDropController>().size());
    state.counters["clouds"] = run.skill->bandCloudCount();
    state.counters["leaves"] = static_cast<double>(run.skill->falling().size());
}
BENCHMARK(BM_BusyRunFrameWithExtras)->Unit(benchmark::kMillisecond);

// This thread's processor time: on a shared machine the wall clock also counts other programs.
double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The frame in which a clover catch builds the band: several hundred clouds laid out, taken from
// their pool and set popping in, in one frame of the busy run. Goal: under 1 ms.
void cloverBandBuildFrame(benchmark::State& state, bool busy) {
    ExtrasRun run(false, 0, busy);  // no clover drops: only the benchmark starts the skill
    if (!run.ready) {
        state.SkipWithError("Level1 did not load with its extras: is the build's content folder there?");
        return;
    }
    auto settle = [&] {
        // The running skill ends and its clouds shrink back into their pool.
        while (run.skill->running()) run.step();
        for (int i = 0; i < 30; ++i) run.step();
    };
    run.skill->HitTrigger();  // the first band makes the pooled clouds
    settle();
    int clouds = 0;
    double buildSeconds = 0.0, stepSeconds = 0.0;
    for (auto _ : state) {
        const double t0 = threadSeconds();
        run.skill->HitTrigger();
        const double t1 = threadSeconds();
        run.step();
        const double t2 = threadSeconds();
        buildSeconds += t1 - t0;
        stepSeconds += t2 - t1;
        state.PauseTiming();
        clouds = run.skill->bandCloudCount();
        settle();
        state.ResumeTiming();
    }
    state.counters["clouds"] = clouds;
    // Processor time of the band's layout (the catch) and of the frame that follows it.
    state.counters["layout ms"] = buildSeconds * 1e3 / static_cast<double>(state.iterations());
    state.counters["frame ms"] = stepSeconds * 1e3 / static_cast<double>(state.iterations());
    state.counters["pooled"] = run.skill->pooledClouds();
    // Tweens and sequences alive besides the band's, at the end.
    auto& tweens = engine::TweenManager::of(run.world.app());
    state.counters["tweens"] = tweens.liveTweens();
    state.counters["sequences"] = tweens.liveSequences();
}
// In the busy run above, and in the first level as a new player has it.
void BM_CloverBandBuildFrame(benchmark::State& state) { cloverBandBuildFrame(state, true); }
void BM_CloverBandBuildFrameQuietRun(benchmark::State& state) { cloverBandBuildFrame(state, false); }
BENCHMARK(BM_CloverBandBuildFrame)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_CloverBandBuildFrameQuietRun)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
