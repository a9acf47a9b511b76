// The hub's frame update with a full farm: every kind at its animal limit, bars of one second so
// products are always in the air, every island's counters live so all five kinds produce (in
// play only the island in view has them), no drawing.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/testing/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/selectable.h"
#include "game/hub/animal_manager.h"
#include "game/hub/hub_islands_manager.h"
#include "game/hub/progress_bar_type.h"
#include "game/hub/zq_camera_manager.h"
#include "game/player_data/player_data.h"
#include "game/player_data/zq_tween_setup.h"
#include "game/scenes/hub_scene.h"

namespace {

struct FullFarm {
    engine::testing::World world;

    explicit FullFarm(bool islandsOpen = false) {
        engine::Log::get().setStderr(false);
        PlayerData::BindStore(&world.store());
        engine::TweenManager::of(world.app())
            .setCapacity(ZQ_TweenSetup::TWEEN_CAPACITY, ZQ_TweenSetup::SEQUENCE_CAPACITY);
        PlayerData::InitializeDefaults();
        if (islandsOpen)
            for (int i = 0; i < 5; ++i) PlayerData::Set(HubIslandsManager::LockStat(i), 1);
        for (int kind = 0; kind < 5; ++kind) {
            const auto type = static_cast<ProgressBarType>(kind);
            PlayerData::Set(GetAnimalCountStat(type), 10);  // every price list is ten long
        }
        for (PlayerStat d : {PlayerStat::ChickenProgressBarDuration, PlayerStat::SheepProgressBarDuration,
                             PlayerStat::GoatProgressBarDuration, PlayerStat::CowProgressBarDuration,
                             PlayerStat::PigProgressBarDuration})
            PlayerData::Set(d, 1);
        game::registerHubScene(world.app());
        world.load("HUBScene");
        // Before the animals' first frame, so each of them finds its kind's counter.
        for (const auto& o : world.app().activeScene().objects())
            if (o->name().ends_with("IslandButtons")) o->setActive(true);
        world.run(5.f);
    }
    ~FullFarm() { PlayerData::BindStore(nullptr); }

    int productsInFlight() {
        int n = 0;
        for (AnimalManager* a : world.app().findObjectsOfType<AnimalManager>()) n += a->productsOwed();
        return n;
    }
};

void BM_HubFullFarmFrame(benchmark::State& state) {
    FullFarm farm;
    const int animals = static_cast<int>(farm.world.app().findObjectsOfType<AnimalManager>().size());
    if (animals != 50) {
        state.SkipWithError("the hub did not build its farm (content/data/hub.json missing?)");
        return;
    }
    long inFlight = 0, frames = 0;
    for (auto _ : state) {
        farm.world.step();
        state.PauseTiming();
        inFlight += farm.productsInFlight();
        ++frames;
        state.ResumeTiming();
    }
    state.counters["animals"] = animals;
    state.counters["products_in_flight"] = frames ? static_cast<double>(inFlight) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_HubFullFarmFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same full farm with every island open, the farm tab of the panel open, and the camera always
// sliding: each slide's first frame steps the island (the panel's refresh and every counter text),
// the others tween the camera.
void BM_HubFullFarmSlidingWithThePanelOpen(benchmark::State& state) {
    FullFarm farm(true);
    engine::App& app = farm.world.app();
    auto* camera = app.findObjectOfType<ZQ_CameraManager>();
    engine::Object* panelTab = app.find("ChickenUpgrade");
    if (!camera || !camera->leftButton || !camera->rightButton || !panelTab) {
        state.SkipWithError("the hub has no island arrows or upgrade buttons");
        return;
    }
    panelTab->getComponent<engine::Button>()->onClick.raise();
    farm.world.run(1.f);
    int direction = 1;
    long slides = 0;
    for (auto _ : state) {
        if (!camera->isMoving()) {
            const int island = static_cast<int>(PlayerData::Get(PlayerStat::IslandIndex));
            if (island + direction < 0 || island + direction > 4) direction = -direction;
            (direction > 0 ? camera->rightButton : camera->leftButton)->onClick.raise();
            ++slides;
        }
        farm.world.step();
    }
    state.counters["slides"] = static_cast<double>(slides);
    state.counters["animals"] = static_cast<double>(app.findObjectsOfType<AnimalManager>().size());
}
BENCHMARK(BM_HubFullFarmSlidingWithThePanelOpen)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
