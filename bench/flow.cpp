// Frame cost while the loading screen holds: the game's own loading canvas (content/data/flow.json)
// with its two waving labels (the loading text and its emboss copy) and the axe-and-tree loop, on
// an empty scene, no drawing. Text goes through the game's SDL_ttf engine, as headless runs do.
// The idle case is the same world with the loading screen hidden, for the frame's own overhead.
#include <benchmark/benchmark.h>

#include "engine/backend/sdl/sdl_text.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "engine/testing/world.h"
#include "game/flow/loading_screen_controller.h"
#include "game/player_data/player_data.h"
#include "game/scenes/game_scenes.h"

namespace {

struct Holding {
    engine::testing::World world;
    LoadingScreenController* ls = nullptr;
    bool ready = false;  // the loading canvas was built from the content

    explicit Holding(bool hold) {
        engine::Log::get().setStderr(false);
        PlayerData::BindStore(&world.store());
        engine::installTextEngine(world.app());
        world.app().registerScene("Empty", [](engine::Scene&) {});
        game::createStartupObjects(world.app());
        world.load("Empty");
        world.run(1.f);  // the wipe has uncovered and the loading screen has started
        ls = LoadingScreenController::Instance.get();
        ready = ls && ls->loadingImage && ls->loadingText && ls->embossText() && ls->axeImage && ls->treeImage;
        if (hold && ready) {
            // What the hold step leaves running: the panel and the run's pieces shown, the wave on
            // both texts and the axe loop.
            ls->loadingImage->object().setActive(true);
            ls->loadingImage->setAnchoredPosition({0.f, 0.f});
            for (engine::Object* o : {&ls->loadingText->object(), &ls->embossText()->object(), &ls->axeImage->object(),
                                      &ls->treeImage->object()})
                o->setActive(true);
            ls->StartWave();
            ls->StartAxeTreeAnimation();
        }
        world.step(120);
    }
    ~Holding() { PlayerData::BindStore(nullptr); }
};

void BM_LoadingScreenHoldFrame(benchmark::State& state) {
    Holding h(state.range(0) != 0);
    if (!h.ready) {
        state.SkipWithError("no loading canvas: is the build's content folder there?");
        return;
    }
    for (auto _ : state) h.world.step();
    state.counters["waving"] = h.ls->waveRunning() ? 2 : 0;
    state.counters["axeLoop"] = h.ls->axeLoopRunning() ? 1 : 0;
}
BENCHMARK(BM_LoadingScreenHoldFrame)->Arg(0)->Arg(1)->ArgName("holding")->Unit(benchmark::kMicrosecond);

}  // namespace
