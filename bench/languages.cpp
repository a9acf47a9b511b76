// One language press over 300 collected labels: the font, a material copy and a forced rebuild
// for each, without drawing. Real font metrics (SDL_ttf), as the game lays text out.
#include <benchmark/benchmark.h>

#include "engine/backend/sdl/sdl_text.h"
#include "engine/core/log.h"
#include "engine/locale/localization.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_service.h"
#include "game/story/localization_manager.h"

namespace {

struct Labels {
    engine::testing::World world;
    LocalizationManager* manager = nullptr;
    engine::Button* korean = nullptr;
    engine::Button* russian = nullptr;
    explicit Labels(int count) {
        engine::Log::get().setStderr(false);
        engine::App& app = world.app();
        engine::installTextEngine(app);
        app.service<engine::Localization>().chooseAtLaunch("en", {});
        engine::Object& root = app.createObject("Root");
        root.addComponent<engine::Canvas>();
        for (int i = 0; i < count; ++i) {
            engine::Object& o = app.createObject("Label" + std::to_string(i), &root);
            engine::rectTransformOf(o).setSizeDelta({320, 60});
            auto& l = o.addComponent<engine::Label>();
            l.setFontSize(32);
            l.setText(i % 2 ? "Holz sammeln 1.234" : "Собери дрова 42");
            if (i % 3 == 0) o.setActive(false);
        }
        korean = &app.createObject("Korean").addComponent<engine::Button>();
        russian = &app.createObject("Russian").addComponent<engine::Button>();
        engine::Object& holder = app.createObject("Languages");
        holder.setActive(false);
        auto& m = holder.addComponent<LocalizationManager>();
        m.uiRoot = {root.ref()};
        m.latinFont = app.service<engine::UiService>().font("Latin");
        m._koreanButton = korean;
        m._russianButton = russian;
        holder.setActive(true);
        manager = &m;
        world.step(3);
    }
};

void BM_LanguagePress300(benchmark::State& state) {
    Labels labels(300);
    bool toKorean = true;
    for (auto _ : state) {
        // The press itself: groups, the locale and, through its change event, the font.
        (toKorean ? labels.korean : labels.russian)->onClick.raise();
        toKorean = !toKorean;
        state.PauseTiming();
        labels.world.step(2);  // the second application after the wait falls in a later frame
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LanguagePress300)->Unit(benchmark::kMillisecond);

void BM_ApplyFont300(benchmark::State& state) {
    Labels labels(300);
    const engine::Locale* de = labels.world.app().service<engine::Localization>().findLocale("de");
    for (auto _ : state) labels.manager->ApplyFontByLocale(de);
}
BENCHMARK(BM_ApplyFont300)->Unit(benchmark::kMillisecond);

}  // namespace
