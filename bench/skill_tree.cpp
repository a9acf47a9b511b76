// The skill tree: a purchase's chain on the real tree (the node's refresh, its tooltip and the
// manager's pass over every node, without the save), and whole frames with the tree open, drawn
// off screen at 1920x1080.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/render/render_service.h"
#include "engine/testing/world.h"
#include "engine/tween/tween.h"
#include "game/hub/skill_button.h"
#include "game/hub/skill_tooltip.h"
#include "game/hub/skill_tree_manager.h"
#include "game/player_data/player_data.h"
#include "game/player_data/zq_tween_setup.h"
#include "game/scenes/game_scenes.h"

namespace {

using engine::Object;

// The hub with its tree open, part-way bought so most nodes show.
struct OpenTree {
    engine::testing::World world;
    engine::SdlBackend backend;
    bool drawn = false;

    explicit OpenTree(bool draw) {
        engine::Log::get().setStderr(false);
        if (draw) {
            ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            engine::BackendConfig cfg;
            cfg.width = 1920;
            cfg.height = 1080;
            cfg.hidden = true;
            cfg.vsync = false;
            drawn = backend.init(world.app(), cfg);
        }
        PlayerData::BindStore(&world.store());
        engine::TweenManager::of(world.app())
            .setCapacity(ZQ_TweenSetup::TWEEN_CAPACITY, ZQ_TweenSetup::SEQUENCE_CAPACITY);
        PlayerData::InitializeDefaults();
        PlayerData::Set(PlayerStat::Gold, 500);
        for (const char* id : {"woodcutter", "bushes", "extraWood", "goldenBark", "orchard", "regrowth", "wideSwing",
                               "quickSwing", "longDay"})
            PlayerData::SetSkillLevel(id, 1);
        game::registerGameScenes(world.app());
        world.load("HUBScene");
        world.step();
        if (Object* canvas = find("SkillCanvas")) canvas->setActive(true);
        world.step(3);
    }
    ~OpenTree() {
        SkillTreeManager::Instance.reset();
        PlayerData::BindStore(nullptr);
    }
    Object* find(const std::string& name) {
        Object* found = nullptr;
        world.app().forEachObject([&](Object& o) {
            if (!found && o.name() == name) found = &o;
        });
        return found;
    }
    void frame() {
        world.step();
        world.app().service<engine::RenderService>().render(world.app());
        SDL_RenderPresent(backend.device()->renderer());
    }
};

void BM_SkillPurchaseChain(benchmark::State& state) {
    OpenTree tree(false);
    Object* node = tree.find("bushes");
    SkillTreeManager* manager = SkillTreeManager::Instance.get();
    SkillButton* button = node ? node->getComponent<SkillButton>() : nullptr;
    SkillTooltip* tooltip = node ? node->getComponent<SkillTooltip>() : nullptr;
    if (!manager || !button || !tooltip) {
        state.SkipWithError("the hub did not build its skill tree (content/data/skills.json missing?)");
        return;
    }
    for (auto _ : state) {
        button->Refresh();
        tooltip->UpdateInfoTexts();
        manager->RefreshAll();
    }
    state.counters["nodes"] = static_cast<double>(manager->allSkills.size());
}
BENCHMARK(BM_SkillPurchaseChain)->Unit(benchmark::kMicrosecond);

void BM_HubFrameWithTheTreeOpen1080p(benchmark::State& state) {
    OpenTree tree(true);
    if (!tree.drawn) {
        state.SkipWithError("no SDL offscreen renderer");
        return;
    }
    for (int i = 0; i < 3; ++i) tree.frame();  // rasterise and upload first
    for (auto _ : state) tree.frame();
    // Frames a second of wall time: the renderer draws on threads of its own, so the main
    // thread's CPU time is a fraction of a frame's.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HubFrameWithTheTreeOpen1080p)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
