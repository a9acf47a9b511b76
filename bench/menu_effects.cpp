// The real main menu with every effect running, without drawing: its four emitters held at their
// 120 live dots, the 22 falling backdrop items, the floating clouds, the waving title, the
// scrolling grass, the hen and the trail. Goal: under 0.3 ms per frame.
#include <benchmark/benchmark.h>

#include "engine/backend/sdl/sdl_text.h"
#include "engine/core/log.h"
#include "engine/testing/world.h"
#include "game/effects/menu_backdrop_drift_fx.h"
#include "game/effects/ui_button_sparkle_fx.h"
#include "game/player_data/player_data.h"
#include "game/scenes/flow_canvases.h"
#include "game/scenes/game_scenes.h"

namespace {

void BM_MainMenuFrameWithEveryEffect(benchmark::State& state) {
    engine::Log::get().setStderr(false);
    engine::testing::World world;
    PlayerData::BindStore(&world.store());
    world.app().setContentDir(TF_SOURCE_CONTENT);
    engine::installTextEngine(world.app());
    game::registerGameScenes(world.app());
    game::createStartupObjects(world.app());
    game::enterFirstScene(world.app(), "MainMenu");
    world.run(1.f);
    // Every emitter playing, fast enough to stay at its cap.
    for (UIButtonSparkleFX* fx : world.app().findObjectsOfType<UIButtonSparkleFX>()) {
        fx->rate = 1000.f;
        fx->lifetimeRange = {2.f, 2.f};
        fx->Play();
    }
    world.pointerMove({700, 400});
    world.run(1.f);
    std::size_t dots = 0;
    for (UIButtonSparkleFX* fx : world.app().findObjectsOfType<UIButtonSparkleFX>()) dots += fx->alive().size();
    auto* backdrop = world.app().findObjectOfType<MenuBackdropDriftFX>();
    if (!backdrop || dots == 0) {
        state.SkipWithError("the menu's effects are not running");
        return;
    }
    for (auto _ : state) world.step();
    state.counters["backdropItems"] = static_cast<double>(backdrop->alive().size());
    state.counters["liveDots"] = static_cast<double>(dots);
    PlayerData::BindStore(nullptr);
}
BENCHMARK(BM_MainMenuFrameWithEveryEffect)->Unit(benchmark::kMillisecond);

}  // namespace
