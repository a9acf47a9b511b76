// Building a scene: the hub and the first gathering level, each loaded from its content files
// and run for one frame (so their interface is laid out), over and over. The player has the
// first-run defaults; the gathering level places its owned trees.
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/testing/world.h"
#include "game/player_data/player_data.h"
#include "game/scenes/game_scenes.h"

namespace {

void loadOverAndOver(benchmark::State& state, const char* scene) {
    engine::Log::get().setStderr(false);
    engine::testing::World world;
    PlayerData::BindStore(&world.store());
    engine::Random::shared().initState(7u);
    game::registerGameScenes(world.app());
    game::createStartupObjects(world.app());
    world.load(scene);
    if (world.app().activeScene().name() != scene) {
        state.SkipWithError(("the scene did not load, active: " + world.app().activeScene().name()).c_str());
        PlayerData::BindStore(nullptr);
        return;
    }
    for (auto _ : state) world.load(scene);
    PlayerData::BindStore(nullptr);
}

void BM_BuildHub(benchmark::State& state) { loadOverAndOver(state, "HUBScene"); }
void BM_BuildGatheringLevel(benchmark::State& state) { loadOverAndOver(state, "Level1"); }
BENCHMARK(BM_BuildHub)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildGatheringLevel)->Unit(benchmark::kMillisecond);

}  // namespace
